/*
 * One side of a comparison as the parent sees it: a library file, the
 * child process that loads it and puts the scripts to it, the stream of its
 * answers, and how it fared in the script at hand.  The comparison holds
 * two, OLD and NEW, alike.
 */
#ifndef UFHOST_COMPARE_SIDE_H
#define UFHOST_COMPARE_SIDE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/calls/calls.h"
#include "tools/ufhost/compare_options.h"
#include "tools/ufhost/compare_watch.h"
#include "tools/ufhost/process.h"
#include "tools/ufhost/records.h"

namespace ufhost {

class ComparisonSide {
public:
    ComparisonSide(const char *label, const std::string &file, const CompareOptions &o, long scripts,
                   Watchdog &watchdog);

    const char *label() const { return label_; }
    const std::string &file() const { return file_; }
    const std::vector<std::string> &rows() const { return rows_; }

    enum class Started { Ok, Failed, Crashed };
    /* Starts the side at script `from`; on Failed, why the library cannot
       be loaded; on Crashed, how the side ended while loading it. */
    Started start(long from, std::string &message);

    /* Script k begins; false when the side ended instead. */
    bool begin(long k, std::size_t steps);
    /* The next step's result; nothing when the side ended before giving
       it. */
    std::optional<calls::Result> step();

    /* ---- a crash in the script at hand ---- */

    /* Whether the side gave every result of the script so far. */
    bool fine = true;
    /* Once it has not: how it ended and the step it was making, when it
       noted one. */
    void ended_in(long k, std::size_t steps);
    std::string how;
    std::optional<std::size_t> crashed_at;
    /* What the report shows for it at step `first` (the first step where a
       side crashed, if known), and the result compared there. */
    void describe(const std::optional<std::size_t> &first);
    std::string shown;
    calls::Result result;

    /* Crashes of this side in the whole comparison. */
    long crashes = 0;

    /* After the last script: the library unloaded and the side ended
       cleanly; otherwise false and `how` says how it ended. */
    bool finish();
    /* How the side ended, once its stream has: stopped, or its own way.  A
       side that sent what it should not is stopped first. */
    std::string ending();
    void stop();

private:
    Started broken(std::string &message);
    /* Step i's result from a side that ran the script to its end. */
    calls::Result result_of(std::size_t i);

    const char *label_;
    std::string file_;
    const CompareOptions &options_;
    long scripts_;  // probes and random scripts: where the side stops
    Watchdog &watchdog_;
    std::unique_ptr<Child> child_;
    std::unique_ptr<records::Reader> reader_;
    bool stopped_ = false;  // by the watchdog
    bool ended_ = false;    // its stream has ended
    std::size_t read_ = 0;  // results of the script read
    std::vector<std::string> rows_;
};

}  // namespace ufhost

#endif
