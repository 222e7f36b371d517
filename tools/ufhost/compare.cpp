/*
 * Runs a comparison of two copies of one library: a Driver walks scripts 0 up to probes plus
 * cases, starts both ComparisonSides together, steps them call by call and feeds each pair of
 * results to calls::compare, which fills the tally and findings of the shared Comparison. A crash
 * of either side ends its script, records one crash finding, stops both sides and lets the loop
 * start them again at the next script; a crash while loading ends the run. parse_compare_options
 * fills the CompareOptions first, compare builds the Driver over the copy kept in the Comparison,
 * and compare_libraries prints the report from what was found.
 */
#include "tools/ufhost/compare.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>

#include "tools/calls/sequence.h"
#include "tools/options/options.h"
#include "tools/ufhost/compare_side.h"
#include "tools/ufhost/libraries.h"
#include "tools/ufhost/compare_watch.h"
#include "tools/ufhost/text.h"

namespace ufhost {
namespace {

using Clock = std::chrono::steady_clock;

/* The most crashes a comparison goes on after: a library that crashes on
   every script has been judged long before. */
constexpr long kMostCrashes = 100;

/* ---- the comparison ---- */

class Driver {
public:
    // tally_ and totals_ refer into found, so every count the driver keeps lands in the Comparison
    // that compare returns; probes_ is declared before scripts_, so it is set before scripts_ is
    // derived from it, and both sides share one watchdog and the same script count.
    Driver(const calls::Catalogue &c, const CompareOptions &o, std::ostream &err, Comparison &found)
        : c_(c),
          o_(o),
          err_(err),
          found_(found),
          tally_(found.tally),
          totals_(found.totals),
          watchdog_(o.timeout),
          probes_(calls::probe_count(c, !o.all, !o.quick)),
          scripts_(probes_ + o.cases),
          sides_{ComparisonSide("OLD", o.old_file, o, scripts_, watchdog_),
                 ComparisonSide("NEW", o.new_file, o, scripts_, watchdog_)} {}

    // Sides start only when not already running, that is at k 0 and after a crash, so a restart
    // resumes at the script after the one that crashed.
    int run() {
        found_.catalogue = &c_;
        found_.probes = probes_;
        const auto start = Clock::now();
        long k = 0;
        bool running = false;
        while (k < scripts_) {
            if (!running) {
                const int status = start_sides(k);
                if (status != 0) return finish(start, status);
                running = true;
            }
            progress(k);
            running = run_script(k);
            ++k;
            // Once k passes the last probe, probe_calls stops moving and keeps the calls of the
            // probes alone; with 30 probes it is last set after script 29, when k is 30.
            if (k <= probes_) totals_.probe_calls = tally_.calls;
            if (totals_.crashes >= kMostCrashes) {
                err_ << "ufhost: stopping after " << totals_.crashes << " crashes\n";
                break;
            }
        }
        // Only running sides are finished; after a crash in the last script they were already
        // stopped.
        if (running) finish_sides(k);
        return finish(start, 0);
    }

private:
    /* 0, or the status the comparison ends with. */
    int start_sides(long k) {
        // Status 2 when a side cannot be loaded at all, 1 when loading crashed it; such a crash
        // counts as a difference, puts its message in that side's shown text and "-" in the
        // other's, and ends the whole comparison, as no script can run.
        for (ComparisonSide &s : sides_) {
            std::string message;
            const ComparisonSide::Started st = s.start(k, message);
            if (st == ComparisonSide::Started::Failed) {
                err_ << "ufhost: " << s.label() << " " << s.file() << ": " << message << "\n";
                return 2;
            }
            if (st == ComparisonSide::Started::Crashed) {
                count_crash(s);
                ++tally_.differences;
                for (ComparisonSide &other : sides_) other.shown = &other == &s ? cat("crashed: ", message) : "-";
                crash_found(cat("while loading the library: ", s.label(), " crashed"), cat("loading ", s.file()),
                            "The comparison cannot go on.");
                return 1;
            }
        }
        return 0;
    }

    /* Runs script k on both sides; false when a side crashed and both
       must start again. */
    bool run_script(long k) {
        calls::script_of(c_, o_.seed, k, !o_.all, !o_.quick, script_);
        // Each side sends a script whole once it has run: a side that
        // crashed sent nothing of it.
        bool both = true;
        // begin is on the left of the && so every side begins even when an earlier one already
        // failed.
        for (ComparisonSide &s : sides_) both = s.begin(k, script_.size()) && both;
        for (std::size_t i = 0; i < script_.size() && both; ++i) {
            // Both steps are made before either result is checked, so fine tells for each side on
            // its own whether this call's result came.
            const std::optional<calls::Result> old_result = sides_[0].step(), new_result = sides_[1].step();
            sides_[0].fine = old_result.has_value();
            sides_[1].fine = new_result.has_value();
            both = old_result && new_result;
            if (both)
                calls::compare(script_[i], *old_result, *new_result, tally_, [&](const calls::Difference &d) {
                    // The finding keeps the call number from 1; print_report takes the 1 off
                    // again.
                    found_.findings.push_back({false, where(k), i + 1, d.call, d.left, d.right, {}});
                });
        }
        if (both) return true;
        crash(k);
        return false;
    }

    /* A side ended in script k: the call it was making, both results of
       that call as far as they are known; then both sides stop. */
    void crash(long k) {
        // first becomes the earliest call any crashed side was in, when ended_in could tell; who
        // names the crashed sides, such as "OLD and NEW" when both fell.
        std::optional<std::size_t> first;
        std::string who;
        for (ComparisonSide &s : sides_) {
            if (s.fine) continue;
            s.ended_in(k, script_.size());
            if (s.crashed_at && (!first || *s.crashed_at < *first)) first = s.crashed_at;
            who += who.empty() ? s.label() : cat(" and ", s.label());
        }
        // Every side, crashed or not, describes what it showed at that call.
        for (ComparisonSide &s : sides_) s.describe(first);
        count_crashes();
        if (first) {
            // The crashed call goes through calls::compare only for the tally, its difference
            // dropped, as the crash finding below stands for it.
            calls::compare(script_[*first], sides_[0].result, sides_[1].result, tally_,
                           [](const calls::Difference &) {});
            crash_found(cat(where(k), ", call ", *first + 1, ": ", who, " crashed"), calls::describe(script_[*first]),
                        restart_text(k + 1));
        } else {
            // With no call known nothing went through compare, so the difference is counted here.
            ++tally_.differences;
            crash_found(cat(where(k), ", between calls: ", who, " crashed"), "(none)", restart_text(k + 1));
        }
        // The crashed side's results of this script never came.
        totals_.not_compared += static_cast<long>(script_.size()) - (first ? 1 : 0);
        // Both sides stop, so the next turn of the loop in run starts them again.
        for (ComparisonSide &s : sides_) s.stop();
    }

    void finish_sides(long k) {
        bool fine = true;
        // finish is called on every side before fine is read; a crash here, at UFTerminate or
        // unloading, becomes a finding with no restart text, as no script follows.
        for (ComparisonSide &s : sides_) fine = (s.fine = s.finish()) && fine;
        if (fine) return;
        std::string who;
        for (ComparisonSide &s : sides_) {
            s.shown = s.fine ? "-" : cat("CRASHED: ", s.how);
            if (!s.fine) who += who.empty() ? s.label() : cat(" and ", s.label());
        }
        count_crashes();
        ++tally_.differences;
        crash_found(cat("after ", where(k - 1), ", unloading the library: ", who, " crashed"),
                    "UFTerminate, then unloading", "");
    }

    /* A crash, with what each side showed at it. */
    void crash_found(std::string where, std::string call, std::string after) {
        found_.findings.push_back(
            {true, std::move(where), 0, std::move(call), sides_[0].shown, sides_[1].shown, std::move(after)});
    }

    /* One crash of each side that is not fine. */
    void count_crashes() {
        // One crash in the totals however many sides fell, but one on the own count of each side
        // that fell.
        ++totals_.crashes;
        for (ComparisonSide &s : sides_) s.crashes += s.fine ? 0 : 1;
    }
    void count_crash(ComparisonSide &s) {
        ++totals_.crashes;
        ++s.crashes;
    }

    /* Script k by its source: the probes first, each with what it tries,
       then the random scripts. */
    std::string where(long k) const {
        // With 30 probes, k 32 reads "script 2".
        return k < probes_ ? cat("probe script ", k, " (", calls::probe_name(c_, k, !o_.all, !o_.quick), ")")
                           : cat("script ", k - probes_);
    }
    std::string restart_text(long next) const {
        // Empty after the last script, where nothing starts again.
        return next < scripts_ ? cat("Both sides start again at ", where(next), ".") : std::string();
    }

    int finish(Clock::time_point start, int status) {
        // Blanks the progress line, drawn with \r, before anything else is printed.
        if (o_.progress) err_ << "\r" << std::string(40, ' ') << "\r" << std::flush;
        found_.status = status;
        // A load failure returns here, leaving the never-called list and the totals unset.
        if (status == 2) return 2;
        std::vector<ufengine::Row> rows;
        // The never-called list uses the row names the NEW side loaded, and only for a run that
        // reached its end, not after a crash while loading.
        for (const std::string &name : sides_[1].rows()) {
            ufengine::Row r;
            r.name = name;
            rows.push_back(r);
        }
        if (status == 0) found_.never = calls::not_called(c_, rows, tally_);
        totals_.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        totals_.old_crashes = sides_[0].crashes;
        totals_.new_crashes = sides_[1].crashes;
        // Any crash or difference makes the status 1 even when the loop ended normally.
        return found_.status = status != 0 || tally_.differences != 0 || totals_.crashes != 0 ? 1 : 0;
    }

    void progress(long k) {
        if (!o_.progress) return;
        const auto now = Clock::now();
        // Redrawn at most every 250 ms, but always for the first script.
        if (k != 0 && now - shown_ < std::chrono::milliseconds(250)) return;
        shown_ = now;
        err_ << "\rscript " << k + 1 << " of " << scripts_ << "  " << tally_.calls << " calls" << std::flush;
    }

    const calls::Catalogue &c_;
    const CompareOptions &o_;
    std::ostream &err_;
    Comparison &found_;
    calls::Tally &tally_;
    Totals &totals_;
    Watchdog watchdog_;
    long probes_, scripts_;
    ComparisonSide sides_[2];  // OLD, NEW
    calls::Script script_;
    Clock::time_point shown_;
};

/* The library that both file names name; false and a message otherwise. */
bool library_of_files(CompareOptions &o, std::string &error) {
    // The two files must resolve to the same LibraryFile entry; when both names are unknown, the
    // OLD one is reported.
    const LibraryFile *a = library_of_file(o.old_file), *b = library_of_file(o.new_file);
    if (a == nullptr || b == nullptr) {
        error = cat("cannot tell from its name which library ", a == nullptr ? o.old_file : o.new_file,
                    " is; name it with --library sumlib, monlib or fxlib");
        return false;
    }
    if (a != b) {
        error = cat(o.old_file, " is ", a->name, " and ", o.new_file, " is ", b->name,
                    ": compare two copies of the same library");
        return false;
    }
    o.library = a->name;
    return true;
}

/* One of the numbered options, its value read strictly. */
void number_option(tools::Options &in, CompareOptions &o) {
    // Every option but --seed is capped at kMost; --seed is read without a cap given here.
    constexpr long kMost = 1000000000;
    const std::string name = in.option();
    if (name == "--seed") {
        in.number(o.seed);
        return;
    }
    // Any other name reaching here is --timeout, as take let only these four through; 0 is
    // accepted for --show and for --timeout, where it means no limit.
    long &n = name == "--cases" ? o.cases : name == "--show" ? o.show : o.timeout;
    if (in.number(n, kMost) && name == "--cases" && n == 0) in.fail("--cases needs at least 1");
}

}  // namespace

// Options and operands may come in any order; bare operands collect as files, and exactly two must
// be given.
bool parse_compare_options(const std::vector<std::string> &args, CompareOptions &o, std::string &error) {
    tools::Options in(args);
    std::vector<std::string> files;
    while (!in.done()) {
        if (in.take("--all")) {
            o.all = true;
        } else if (in.take("--quick")) {
            o.quick = true;
        } else if (in.take({"--cases", "--seed", "--show", "--timeout"})) {
            number_option(in, o);
        } else if (in.take("--library")) {
            in.text(o.library);
        } else if (in.at_option()) {
            in.fail(cat("unknown option ", in.operand(), " for --compare"));
        } else {
            files.push_back(in.operand());
        }
    }
    if (!in.ok()) {
        error = in.error();
        return false;
    }
    if (files.size() != 2) {
        error = "--compare needs two library files, OLD and NEW";
        return false;
    }
    o.old_file = files[0];
    o.new_file = files[1];
    // --quick lowers the random scripts to kQuickCases only when --cases is not among the
    // arguments, so an explicit --cases wins whichever comes first.
    if (o.quick && std::find(args.begin(), args.end(), "--cases") == args.end()) o.cases = kQuickCases;
    // An unnamed library is taken from the file names; a named one must have a catalogue, and the
    // result is then whether error stayed empty.
    if (o.library.empty()) return library_of_files(o, error);
    if (calls::catalogue_for(o.library) == nullptr)
        error = cat("no library named ", o.library, " (sumlib, monlib or fxlib)");
    return error.empty();
}

Comparison compare(const CompareOptions &o, std::ostream &err) {
    Comparison found;
    found.options = o;
    const calls::Catalogue *c = calls::catalogue_for(o.library);
    if (c == nullptr) {
        err << "ufhost: no library named " << o.library << "\n";
        found.status = 2;
        return found;
    }
    // The driver reads found.options, the copy held in the result, and writes its findings and
    // counts straight into found.
    Driver(*c, found.options, err, found).run();
    return found;
}

int compare_libraries(const CompareOptions &o, std::ostream &out, std::ostream &err) {
    // The report is printed even for status 2; print_report prints nothing when no catalogue was
    // found.
    const Comparison found = compare(o, err);
    print_report(found, out);
    out.flush();
    return found.status;
}

}  // namespace ufhost
