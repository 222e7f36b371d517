/*
 * What a comparison tells its user: the header (the two files, the probes
 * and scripts put), each difference and crash with its call and both
 * results, and the summary (calls and differences of each export and table
 * row, where the calls came from, the verdict).
 */
#ifndef UFHOST_COMPARE_REPORT_H
#define UFHOST_COMPARE_REPORT_H

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/calls/calls.h"
#include "tools/ufhost/compare_options.h"
#include "tools/ufhost/compare_result.h"

namespace ufhost {

/* The report's parts, in the order print_report puts them. */
class Report {
public:
    Report(std::ostream &out, const CompareOptions &o) : out_(out), o_(o) {}

    void header(const calls::Catalogue &c, long probes);
    void difference(const std::string &where, std::size_t i, const calls::Difference &d);
    void crash(const std::string &where, const std::string &call, const std::string &old_result,
               const std::string &new_result, const std::string &after);
    void summary(const calls::Tally &tally, const std::vector<std::string> &never, const Totals &t);

private:
    bool shown() { return ++entries_ <= o_.show; }
    void body(const std::string &call, const std::string &old_result, const std::string &new_result);
    void by_name(const calls::Tally &tally);

    std::ostream &out_;
    const CompareOptions &o_;
    long entries_ = 0;
};

}  // namespace ufhost

#endif
