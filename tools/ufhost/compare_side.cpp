/*
 * Runs one side of a comparison from the parent's end. start launches the child with the
 * comparison's options and reads its first record: either a load error or the list of rows it
 * loaded. The expected order is then, for each script, begin followed by step for each result;
 * ended_in and describe once the side stops short; and finish after the last script. Every read
 * passes through the watchdog, which sets stopped_ when the child stays silent past the limit,
 * while a read that returns nothing sets ended_. ending relies on both flags to say how the side
 * ended.
 */
#include "tools/ufhost/compare_side.h"

#include "tools/ufhost/text.h"

namespace ufhost {

/* ---- the parent's view ---- */

ComparisonSide::ComparisonSide(const char *label, const std::string &file, const CompareOptions &o, long scripts,
                               Watchdog &watchdog)
    : label_(label), file_(file), options_(o), scripts_(scripts), watchdog_(watchdog) {}

ComparisonSide::Started ComparisonSide::start(long from, std::string &message) {
    // The child is this program run with --compare-side. It gets the seed, the first script `from`
    // and the script count scripts_ at which it stops.
    std::vector<std::string> args = {"--compare-side", file_,
                                     "--library",      options_.library,
                                     "--seed",         std::to_string(options_.seed),
                                     "--from",         std::to_string(from),
                                     "--cases",        std::to_string(scripts_)};
    if (options_.all) args.push_back("--all");
    if (options_.quick) args.push_back("--quick");
    child_ = Child::start(args, message);
    if (child_ == nullptr) return Started::Failed;
    // start can run again for a later script, so these flags must describe the new child and not
    // the one before it.
    stopped_ = ended_ = false;
    // Bytes arrive only through the watchdog. A read of 0 bytes marks the stream as ended, and
    // ending uses that to decide whether the child still needs to be killed.
    reader_ = std::make_unique<records::Reader>([this](char *b, std::size_t n) {
        const std::size_t got = watchdog_.read(*child_, b, n, stopped_);
        ended_ = got == 0;
        return got;
    });
    uint8_t kind = 0;
    // If not even one byte arrives, the child ended or was stopped while loading. That counts as a
    // crash, with ending's account as the message.
    if (!reader_->byte(kind)) {
        message = ending();
        return Started::Crashed;
    }
    // kFailed carries the load error as text. The child is waited on before returning, so it does
    // not outlive the failed start.
    if (kind == records::kFailed) {
        reader_->text(message);
        child_->wait();
        return Started::Failed;
    }
    uint32_t n = 0;
    // Anything other than kLoaded, a row count and then that many texts is a broken stream. broken
    // kills the child and reports it as crashed.
    if (kind != records::kLoaded || !reader_->u32(n)) return broken(message);
    rows_.assign(n, {});
    for (std::string &r : rows_)
        if (!reader_->text(r)) return broken(message);
    return Started::Ok;
}

// Clears the per-script state before reading the kScript header. The header must name script k and
// exactly `steps` calls; for example, a header for script 5 when 4 is expected leaves fine false,
// as if the side had ended.
bool ComparisonSide::begin(long k, std::size_t steps) {
    uint8_t kind = 0;
    uint32_t at = 0, n = 0;
    read_ = 0;
    crashed_at.reset();
    how.clear();
    fine = reader_->byte(kind) && kind == records::kScript && reader_->u32(at) && reader_->u32(n) &&
           at == static_cast<uint32_t>(k) && n == steps;
    return fine;
}

// A record that is not kResult, or that is cut short, yields nothing. read_ counts only complete
// results, so it is also the index of the next unread step.
std::optional<calls::Result> ComparisonSide::step() {
    uint8_t kind = 0, comparable = 0;
    calls::Result r;
    if (!reader_->byte(kind) || kind != records::kResult || !reader_->i32(r.handle) || !reader_->byte(comparable) ||
        !reader_->text(r.what) || !reader_->text(r.fault))
        return std::nullopt;
    r.comparable = comparable != 0;
    ++read_;
    return r;
}

void ComparisonSide::ended_in(long k, std::size_t steps) {
    how = ending();
    const Child::Place p = child_->place();
    // The board numbers steps from 1, and 0 means none was noted. The board is trusted only for
    // this script and within 1..steps; board step 3 becomes crashed_at 2.
    if (p.script == static_cast<uint32_t>(k) && p.step != 0 && p.step <= steps) crashed_at = p.step - 1;
}

void ComparisonSide::describe(const std::optional<std::size_t> &first) {
    if (!fine) {
        // A crash at the compared step reads "CRASHED"; a later one gives its call from 1
        // (crashed_at 4 reads "call 5"); otherwise the crash was between calls. When both
        // crashed_at and first are empty they are equal, which gives plain "CRASHED".
        shown = crashed_at == first ? cat("CRASHED: ", how)
                : crashed_at        ? cat("CRASHED later, in call ", *crashed_at + 1, ": ", how)
                                    : cat("CRASHED between calls: ", how);
        result = calls::Result{"crashed", 0, shown, true};
    } else if (first) {
        // This side did not crash, so its result at the other side's crash step is read, reading
        // further into the stream if needed.
        result = result_of(*first);
        shown = result.fault.empty() ? result.what : cat(result.what, " [", result.fault, "]");
    } else {
        shown.assign(1, '-');  // no result to show: the side ran on
    }
}

calls::Result ComparisonSide::result_of(std::size_t i) {
    // Results are consumed in order, so step i is no longer held once read_ is past it; for
    // example, read_ 3 and i 1 gives this placeholder.
    if (read_ > i) return {"(its result was read before the other side ended)", 0, {}, true};
    std::optional<calls::Result> r;
    // Reads and drops results until step i (counted from 0) has been read. At that point read_ is
    // i + 1 and r holds that step's result.
    while (read_ <= i && (r = step())) {
    }
    if (!r) return {"(no result: this side ended too)", 0, {}, true};
    return *r;
}

bool ComparisonSide::finish() {
    uint8_t kind = 0;
    // Anything other than kDone after the last script means the side ended or sent something else.
    // ending kills the side if it is still running.
    if (!reader_->byte(kind) || kind != records::kDone) {
        how = ending();
        return false;
    }
    const Ending e = child_->wait();
    how = e.how;
    return e.clean;
}

std::string ComparisonSide::ending() {
    // The kill must come before wait so that wait cannot block on a live but silent child. A stop
    // by the watchdog is reported in place of whatever exit status followed it.
    if (!ended_) child_->kill();
    const Ending e = child_->wait();
    if (stopped_) return cat("gave no answer in ", watchdog_.limit(), " s and was stopped");
    if (e.clean) return "ended its process (exit status 0)";
    return e.how;
}

void ComparisonSide::stop() {
    // The reader goes first because its callback refers to child_ and to the watchdog.
    reader_.reset();
    child_.reset();
}

ComparisonSide::Started ComparisonSide::broken(std::string &message) {
    message = cat("sent what a comparison side does not send, then ", ending());
    return Started::Crashed;
}

}  // namespace ufhost
