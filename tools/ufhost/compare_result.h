/*
 * What a comparison found: all that its report shows (compare_report.h
 * renders it, and nothing else), and all that a caller such as the
 * installer needs to weigh it without reading the report's text.
 */
#ifndef UFHOST_COMPARE_RESULT_H
#define UFHOST_COMPARE_RESULT_H

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "tools/calls/calls.h"
#include "tools/ufhost/compare_options.h"

namespace ufhost {

/* The figures of a finished comparison besides its tally. */
struct Totals {
    long crashes = 0;  // crashes, whichever side
    long old_crashes = 0, new_crashes = 0;
    long not_compared = 0;  // calls of scripts with a crash
    long probe_calls = 0;   // calls of the probes; the rest are random
    double seconds = 0;
};

struct Comparison {
    CompareOptions options;                       // as run, the library named
    const calls::Catalogue *catalogue = nullptr;  // null when no library has that name
    long probes = 0;                              // scripts of probes before the random ones

    /* A difference of one call, or a crash of a side, in the order met. */
    struct Finding {
        bool crash = false;
        /* The script ("probe script 3 (what it tries)", "script 12") and,
           for a crash, the call and who crashed, as the report heads it. */
        std::string where;
        std::size_t call = 0;  // a difference: its call's number in the script, from 1
        std::string call_text, old_result, new_result;
        std::string after;  // a crash: how the comparison went on; empty at the end
    };
    std::vector<Finding> findings;

    calls::Tally tally;              // calls and differences, in all and of each export and row
    Totals totals;                   // crashes and time
    std::vector<std::string> never;  // exports and rows never called, when the run went to its end
    /* 0 nothing differed and nothing crashed, 1 something did, 2 a file
       could not be loaded (the comparison ended there, without totals). */
    int status = 0;
};

/* The report of a comparison, rendered from what it found alone
   (compare_report.cpp): its header, each finding up to options.show, then
   the summary and the verdict. */
void print_report(const Comparison &found, std::ostream &out);

/* The report's last line: whether NEW gives what OLD gives. */
std::string verdict(long differences, const Totals &t);

}  // namespace ufhost

#endif
