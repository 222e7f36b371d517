#include "tools/ufhost/compare.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "tools/calls/probes.h"
#include "tools/ufhost/platform.h"
#include "tools/ufhost/process.h"
#include "tools/ufhost/records.h"
#include "tools/ufhost/text.h"

namespace ufhost {
namespace {

using Clock = std::chrono::steady_clock;

/* The most crashes a comparison goes on after: a library that crashes on
   every script has been judged long before. */
constexpr long kMostCrashes = 100;

uint64_t splitmix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

bool parse_number(const std::string &text, uint64_t &out) {
    if (text.empty() || text[0] == '-') return false;
    char *end = nullptr;
    out = std::strtoull(text.c_str(), &end, 0);
    return *end == '\0';
}

/* ---- stopping a side that gives no answer ---- */

/* Reads of a side's answers, with the side stopped when one takes longer
   than the limit.  It looks once a second; nothing is signalled per read. */
class Watchdog {
public:
    explicit Watchdog(long seconds) : limit_(seconds) {
        if (limit_ > 0) thread_ = std::thread([this] { watch(); });
    }
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

    /* child.read(), and whether the child was stopped meanwhile. */
    std::size_t read(Child &child, char *buffer, std::size_t size, bool &stopped) {
        if (limit_ <= 0) return child.read(buffer, size);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            reading_ = &child;
            since_ = Clock::now();
        }
        const std::size_t got = child.read(buffer, size);
        std::lock_guard<std::mutex> lock(mutex_);
        reading_ = nullptr;
        if (fired_) stopped = true;
        fired_ = false;
        return got;
    }
    long limit() const { return limit_; }

private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!quit_) {
            wake_.wait_for(lock, std::chrono::seconds(1));
            if (reading_ != nullptr && Clock::now() - since_ >= std::chrono::seconds(limit_)) {
                reading_->kill();
                reading_ = nullptr;
                fired_ = true;
            }
        }
    }

    long limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    Child *reading_ = nullptr;
    Clock::time_point since_;
    bool fired_ = false, quit_ = false;
    std::thread thread_;
};

/* ---- one side, in its child process ---- */

class SideProcess {
public:
    SideProcess(const char *label, const std::string &file, const CompareOptions &o, Watchdog &watchdog)
        : label_(label), file_(file), options_(o), watchdog_(watchdog) {}

    const char *label() const { return label_; }
    const std::vector<std::string> &rows() const { return rows_; }

    enum class Started { Ok, Failed, Crashed };
    /* Starts the side at script `from`; on Failed, why the library cannot
       be loaded; on Crashed, how the side ended while loading it. */
    Started start(long from, std::string &message) {
        std::vector<std::string> args = {"--compare-side", file_,
                                         "--library",      options_.library,
                                         "--seed",         std::to_string(options_.seed),
                                         "--from",         std::to_string(from),
                                         "--cases",        std::to_string(options_.cases)};
        if (options_.all) args.push_back("--all");
        child_ = Child::start(args, message);
        if (child_ == nullptr) return Started::Failed;
        stopped_ = ended_ = false;
        reader_ = std::make_unique<records::Reader>([this](char *b, std::size_t n) {
            const std::size_t got = watchdog_.read(*child_, b, n, stopped_);
            ended_ = got == 0;
            return got;
        });
        uint8_t kind = 0;
        if (!reader_->byte(kind)) {
            message = ending();
            return Started::Crashed;
        }
        if (kind == records::kFailed) {
            reader_->text(message);
            child_->wait();
            return Started::Failed;
        }
        uint32_t n = 0;
        if (kind != records::kLoaded || !reader_->u32(n)) return broken(message);
        rows_.assign(n, {});
        for (std::string &r : rows_)
            if (!reader_->text(r)) return broken(message);
        return Started::Ok;
    }

    /* Script k begins; false when the side ended instead. */
    bool begin(long k, std::size_t steps) {
        uint8_t kind = 0;
        uint32_t at = 0, n = 0;
        read_ = 0;
        return reader_->byte(kind) && kind == records::kScript && reader_->u32(at) && reader_->u32(n) &&
               at == static_cast<uint32_t>(k) && n == steps;
    }

    /* The next step's result; nothing when the side ended before giving
       it. */
    std::optional<calls::Result> step() {
        uint8_t kind = 0, comparable = 0;
        calls::Result r;
        if (!reader_->byte(kind) || kind != records::kResult || !reader_->i32(r.handle) || !reader_->byte(comparable) ||
            !reader_->text(r.what) || !reader_->text(r.fault))
            return std::nullopt;
        r.comparable = comparable != 0;
        ++read_;
        return r;
    }
    /* How many of the script's results have been read. */
    std::size_t results_read() const { return read_; }

    /* After a crash in script k: the step it was making, when it noted one. */
    std::optional<std::size_t> crashed_in(long k, std::size_t steps) const {
        const Child::Place p = child_->place();
        if (p.script != static_cast<uint32_t>(k) || p.step == 0 || p.step > steps) return std::nullopt;
        return p.step - 1;
    }

    /* After the last script: the library unloaded and the side ended
       cleanly; otherwise false and how it ended. */
    bool finish(std::string &how) {
        uint8_t kind = 0;
        if (!reader_->byte(kind) || kind != records::kDone) {
            how = ending();
            return false;
        }
        const Ending e = child_->wait();
        how = e.how;
        return e.clean;
    }

    /* How the side ended, once its stream has: stopped, or its own way.  A
       side that sent what it should not is stopped first. */
    std::string ending() {
        if (!ended_) child_->kill();
        const Ending e = child_->wait();
        if (stopped_) return cat("gave no answer in ", watchdog_.limit(), " s and was stopped");
        if (e.clean) return "ended its process (exit status 0)";
        return e.how;
    }

    void stop() {
        reader_.reset();
        child_.reset();
    }

private:
    Started broken(std::string &message) {
        message = cat("sent what a comparison side does not send, then ", ending());
        return Started::Crashed;
    }

    const char *label_;
    std::string file_;
    const CompareOptions &options_;
    Watchdog &watchdog_;
    std::unique_ptr<Child> child_;
    std::unique_ptr<records::Reader> reader_;
    bool stopped_ = false;  // by the watchdog
    bool ended_ = false;    // its stream has ended
    std::size_t read_ = 0;  // results of the script read
    std::vector<std::string> rows_;
};

/* ---- the report ---- */

class Report {
public:
    Report(std::ostream &out, const CompareOptions &o) : out_(out), o_(o) {}

    void header(const calls::Catalogue &c) {
        out_ << "Comparing two copies of " << c.library << "\n"
             << "  OLD  " << o_.old_file << "\n"
             << "  NEW  " << o_.new_file << "\n"
             << wrap(cat("  ", o_.cases, o_.cases == 1 ? " script" : " scripts", " of calls (seed ", o_.seed,
                         "): ", c.scripts_text, "."),
                     "    ");
        if (o_.all) {
            out_ << "  Every kind of input, also those the old libraries are known to misbehave on (--all).\n";
        } else {
            out_ << "  Left out, as the old libraries are known to misbehave on them (--all puts them too):\n";
            for (const char *kind : c.left_out) out_ << "    - " << kind << "\n";
        }
        out_ << "\n";
        out_.flush();
    }

    void difference(long k, std::size_t i, const calls::Difference &d) {
        if (!shown()) return;
        out_ << "#" << entries_ << "  script " << k << ", call " << i + 1 << "\n";
        body(d.call, d.left, d.right);
        out_ << "\n";
    }

    void crash(const std::string &where, const std::string &call, const std::string &old_result,
               const std::string &new_result, const std::string &after) {
        if (!shown()) return;
        out_ << "#" << entries_ << "  " << where << "\n";
        body(call, old_result, new_result);
        if (!after.empty()) out_ << "      " << after << "\n";
        out_ << "\n";
        out_.flush();
    }

    void summary(const calls::Tally &tally, const std::vector<std::string> &never, long crashes,
                 const long (&crashed)[2], long not_compared, double seconds) {
        if (entries_ > o_.show) out_ << "... and " << entries_ - o_.show << " more not shown (--show N shows more)\n\n";
        std::size_t width = 20;
        for (const auto &[name, count] : tally.by_name) width = std::max(width, name.size());
        out_ << "Summary\n  " << pad("export or table row", width) << "     calls  differences\n";
        for (const auto &[name, count] : tally.by_name)
            out_ << "  " << pad(name, width) << right(count.calls, 10) << right(count.differences, 13)
                 << (count.differences != 0 ? "  <--" : "") << "\n";
        out_ << "\n  " << tally.calls << " calls made, " << tally.differences
             << (tally.differences == 1 ? " difference" : " differences");
        if (crashed[0] + crashed[1] != 0)
            out_ << " (OLD crashed " << times(crashed[0]) << ", NEW " << times(crashed[1]) << ")";
        if (not_compared != 0) out_ << ", " << not_compared << " calls of scripts with a crash not compared";
        out_ << "\n";
        if (never.empty()) {
            out_ << "  Every export and table row was called.\n";
        } else {
            out_ << "  Never called:";
            for (const std::string &n : never) out_ << " " << n;
            out_ << "\n";
        }
        char rate[64];
        std::snprintf(rate, sizeof rate, "%.1f s, %.0f calls a second", seconds,
                      seconds > 0 ? static_cast<double>(tally.calls) / seconds : 0.0);
        out_ << "  " << rate << "\n\n";
        out_ << verdict(tally.differences, crashes, crashed) << "\n";
        out_.flush();
    }

private:
    bool shown() { return ++entries_ <= o_.show; }

    void body(const std::string &call, const std::string &old_result, const std::string &new_result) {
        out_ << "      call  " << call << "\n"
             << "      OLD   " << old_result << "\n"
             << "      NEW   " << new_result << "\n";
    }

    /* Lines of at most 100 columns, broken at blanks; the later ones
       indented. */
    static std::string wrap(const std::string &text, const std::string &indent) {
        constexpr std::size_t kWidth = 100;
        std::string out, line;
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t blank = text.find(' ', at + 1);
            const std::string word = text.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
            if (line.size() + word.size() > kWidth && !line.empty()) {
                out += line + "\n";
                line = indent + word.substr(word.find_first_not_of(' '));
            } else {
                line += word;
            }
            at = blank == std::string::npos ? text.size() : blank;
        }
        return out + line + "\n";
    }

    /* The last line.  A crash counts as a difference; when both sides
       crashed at one call, they may agree, but the file is no good. */
    static const char *verdict(long differences, long crashes, const long (&crashed)[2]) {
        if (differences == 0) return "NEW gives what OLD gives on every call made.";
        if (differences > crashes) return "NEW DIFFERS from OLD.";
        if (crashed[0] == 0) return "NEW DIFFERS from OLD: NEW crashed where OLD did not.";
        if (crashed[1] == 0) return "NEW DIFFERS from OLD: OLD crashed where NEW did not.";
        return "NEW DIFFERS from OLD: the two crashed (see above).";
    }

    static std::string times(long n) { return n == 1 ? "once" : cat(n, " times"); }

    static std::string pad(const std::string &s, std::size_t width) {
        return s.size() < width ? s + std::string(width - s.size(), ' ') : s;
    }
    static std::string right(long n, std::size_t width) {
        const std::string s = std::to_string(n);
        return s.size() < width ? std::string(width - s.size(), ' ') + s : " " + s;
    }

    std::ostream &out_;
    const CompareOptions &o_;
    long entries_ = 0;
};

/* ---- the comparison ---- */

class Comparison {
public:
    Comparison(const calls::Catalogue &c, const CompareOptions &o, std::ostream &out, std::ostream &err)
        : c_(c),
          o_(o),
          err_(err),
          report_(out, o),
          watchdog_(o.timeout),
          sides_{SideProcess("OLD", o.old_file, o, watchdog_), SideProcess("NEW", o.new_file, o, watchdog_)} {}

    int run() {
        report_.header(c_);
        const auto start = Clock::now();
        long k = 0;
        bool running = false;
        while (k < o_.cases) {
            if (!running) {
                const int status = start_sides(k);
                if (status != 0) return finish(start, status);
                running = true;
            }
            progress(k);
            running = run_script(k);
            ++k;
            if (crashes_ >= kMostCrashes) {
                err_ << "ufhost: stopping after " << crashes_ << " crashes\n";
                break;
            }
        }
        if (running) finish_sides(k);
        return finish(start, 0);
    }

private:
    /* 0, or the status the comparison ends with. */
    int start_sides(long k) {
        for (SideProcess &s : sides_) {
            std::string message;
            const SideProcess::Started st = s.start(k, message);
            if (st == SideProcess::Started::Failed) {
                err_ << "ufhost: " << s.label() << " " << file(s) << ": " << message << "\n";
                return 2;
            }
            if (st == SideProcess::Started::Crashed) {
                count_crash(&s == &sides_[0], &s == &sides_[1]);
                ++tally_.differences;
                const std::string what = cat("crashed: ", message);
                report_.crash(cat("while loading the library: ", s.label(), " crashed"), "loading " + file(s),
                              &s == &sides_[0] ? what : "-", &s == &sides_[1] ? what : "-",
                              "The comparison cannot go on.");
                return 1;
            }
        }
        return 0;
    }

    /* Runs script k on both sides; false when a side crashed and both
       must start again. */
    bool run_script(long k) {
        script_of(c_, o_.seed, k, !o_.all, script_);
        // Each side sends a script whole once it has run: a side that
        // crashed sent nothing of it.
        bool fine[2] = {sides_[0].begin(k, script_.size()), sides_[1].begin(k, script_.size())};
        for (std::size_t i = 0; i < script_.size() && fine[0] && fine[1]; ++i) {
            std::optional<calls::Result> r[2] = {sides_[0].step(), sides_[1].step()};
            fine[0] = r[0].has_value();
            fine[1] = r[1].has_value();
            if (fine[0] && fine[1])
                calls::compare(script_[i], *r[0], *r[1], tally_,
                               [&](const calls::Difference &d) { report_.difference(k, i, d); });
        }
        if (fine[0] && fine[1]) return true;
        crash(k, fine);
        return false;
    }

    /* A side ended in script k: the call it was making, both results of
       that call as far as they are known; then both sides stop. */
    void crash(long k, const bool (&fine)[2]) {
        std::optional<std::size_t> at[2], first;
        std::string how[2], who;
        for (int s = 0; s < 2; ++s) {
            if (fine[s]) continue;
            how[s] = sides_[s].ending();
            at[s] = sides_[s].crashed_in(k, script_.size());
            if (at[s] && (!first || *at[s] < *first)) first = at[s];
            who += who.empty() ? sides_[s].label() : cat(" and ", sides_[s].label());
        }
        std::string text[2];
        calls::Result result[2];
        for (int s = 0; s < 2; ++s) {
            if (!fine[s]) {
                text[s] = at[s] == first ? "CRASHED: " + how[s]
                          : at[s]        ? cat("CRASHED later, in call ", *at[s] + 1, ": ", how[s])
                                         : "CRASHED between calls: " + how[s];
                result[s] = calls::Result{"crashed", 0, text[s], true};
            } else if (first) {
                result[s] = result_of(s, *first);
                text[s] = result[s].fault.empty() ? result[s].what : result[s].what + " [" + result[s].fault + "]";
            }
        }
        count_crash(!fine[0], !fine[1]);
        if (first) {
            calls::compare(script_[*first], result[0], result[1], tally_, [](const calls::Difference &) {});
            report_.crash(cat("script ", k, ", call ", *first + 1, ": ", who, " crashed"),
                          calls::describe(script_[*first]), text[0], text[1], restart_text(k + 1));
        } else {
            ++tally_.differences;
            report_.crash(cat("script ", k, ", between calls: ", who, " crashed"), "(none)", fine[0] ? "-" : text[0],
                          fine[1] ? "-" : text[1], restart_text(k + 1));
        }
        // The crashed side's results of this script never came.
        not_compared_ += static_cast<long>(script_.size()) - (first ? 1 : 0);
        stop_sides();
    }

    /* Step i's result from a side that ran the script to its end. */
    calls::Result result_of(int s, std::size_t i) {
        if (sides_[s].results_read() > i) return {"(its result was read before the other side ended)", 0, {}, true};
        std::optional<calls::Result> r;
        while (sides_[s].results_read() <= i && (r = sides_[s].step())) {
        }
        if (!r) return {"(no result: this side ended too)", 0, {}, true};
        return *r;
    }

    void finish_sides(long k) {
        bool fine[2];
        std::string how[2];
        for (int s = 0; s < 2; ++s) fine[s] = sides_[s].finish(how[s]);
        if (fine[0] && fine[1]) return;
        std::string text[2], who;
        for (int s = 0; s < 2; ++s) {
            text[s] = fine[s] ? "-" : "CRASHED: " + how[s];
            if (!fine[s]) who += who.empty() ? sides_[s].label() : cat(" and ", sides_[s].label());
        }
        count_crash(!fine[0], !fine[1]);
        ++tally_.differences;
        report_.crash(cat("after script ", k - 1, ", unloading the library: ", who, " crashed"),
                      "UFTerminate, then unloading", text[0], text[1], "");
    }

    void count_crash(bool old_side, bool new_side) {
        ++crashes_;
        crashed_[0] += old_side ? 1 : 0;
        crashed_[1] += new_side ? 1 : 0;
    }

    std::string restart_text(long next) const {
        return next < o_.cases ? cat("Both sides start again at script ", next, ".") : std::string();
    }

    void stop_sides() {
        for (SideProcess &s : sides_) s.stop();
    }

    int finish(Clock::time_point start, int status) {
        if (o_.progress) err_ << "\r" << std::string(40, ' ') << "\r" << std::flush;
        if (status == 2) return 2;
        std::vector<ufengine::Row> rows;
        for (const std::string &name : sides_[1].rows()) {
            ufengine::Row r;
            r.name = name;
            rows.push_back(r);
        }
        const std::vector<std::string> never =
            status == 0 ? calls::not_called(c_, rows, tally_) : std::vector<std::string>{};
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        report_.summary(tally_, never, crashes_, crashed_, not_compared_, seconds);
        return status != 0 || tally_.differences != 0 || crashes_ != 0 ? 1 : 0;
    }

    void progress(long k) {
        if (!o_.progress) return;
        const auto now = Clock::now();
        if (k != 0 && now - shown_ < std::chrono::milliseconds(250)) return;
        shown_ = now;
        err_ << "\rscript " << k + 1 << " of " << o_.cases << "  " << tally_.calls << " calls" << std::flush;
    }

    const std::string &file(const SideProcess &s) const { return &s == &sides_[0] ? o_.old_file : o_.new_file; }

    const calls::Catalogue &c_;
    const CompareOptions &o_;
    std::ostream &err_;
    Report report_;
    Watchdog watchdog_;
    SideProcess sides_[2];
    calls::Script script_;
    calls::Tally tally_;
    long crashes_ = 0, not_compared_ = 0;
    long crashed_[2] = {0, 0};  // crashes of each side
    Clock::time_point shown_;
};

}  // namespace

long probe_count(const calls::Catalogue &c, bool cautious) {
    return static_cast<long>(calls::probe_scripts(c, cautious).size());
}

void script_of(const calls::Catalogue &c, uint64_t seed, long k, bool cautious, calls::Script &out) {
    const std::vector<calls::Script> &probes = calls::probe_scripts(c, cautious);
    if (k < static_cast<long>(probes.size())) {
        out = probes[static_cast<std::size_t>(k)];
        return;
    }
    k -= static_cast<long>(probes.size());
    uint64_t random = splitmix64(seed ^ splitmix64(static_cast<uint64_t>(k)));
    if (random == 0) random = 1;  // the one state xorshift never leaves
    c.script(random, cautious, out);
}

bool parse_compare_options(const std::vector<std::string> &args, CompareOptions &o, std::string &error) {
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        const bool has_value = i + 1 < args.size();
        uint64_t n = 0;
        if (a == "--all") {
            o.all = true;
        } else if (a == "--cases" || a == "--seed" || a == "--show" || a == "--timeout") {
            if (!has_value || !parse_number(args[++i], n)) {
                error = cat(a, " needs a number");
                return false;
            }
            if (a == "--seed")
                o.seed = n;
            else if (n > 1000000000)
                error = cat(a, " ", args[i], " is too large");
            else if (a == "--cases" && n == 0)
                error = "--cases needs at least 1";
            else
                (a == "--cases" ? o.cases : a == "--show" ? o.show : o.timeout) = static_cast<long>(n);
            if (!error.empty()) return false;
        } else if (a == "--library") {
            if (!has_value) {
                error = "--library needs a name";
                return false;
            }
            o.library = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            error = cat("unknown option ", a, " for --compare");
            return false;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) {
        error = "--compare needs two library files, OLD and NEW";
        return false;
    }
    o.old_file = files[0];
    o.new_file = files[1];
    if (!o.library.empty()) {
        if (calls::catalogue_for(o.library) == nullptr)
            error = cat("no library named ", o.library, " (sumlib, monlib or fxlib)");
        return error.empty();
    }
    const calls::Catalogue *a = calls::catalogue_for(o.old_file), *b = calls::catalogue_for(o.new_file);
    if (a == nullptr || b == nullptr) {
        error = cat("cannot tell from its name which library ", a == nullptr ? o.old_file : o.new_file,
                    " is; name it with --library sumlib, monlib or fxlib");
        return false;
    }
    if (a != b) {
        error = cat(o.old_file, " is ", a->library, " and ", o.new_file, " is ", b->library,
                    ": compare two copies of the same library");
        return false;
    }
    o.library = a->library;
    return true;
}

int compare_libraries(const CompareOptions &o, std::ostream &out, std::ostream &err) {
    const calls::Catalogue *c = calls::catalogue_for(o.library);
    if (c == nullptr) {
        err << "ufhost: no library named " << o.library << "\n";
        return 2;
    }
    Comparison comparison(*c, o, out, err);
    return comparison.run();
}

/* ---- the side ---- */

namespace {

struct SideArgs {
    std::string file, library, pipe, board;
    uint64_t seed = 0, from = 0, cases = 0;
    bool all = false;
};

bool parse_side(const std::vector<std::string> &args, SideArgs &s) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--all") {
            s.all = true;
            continue;
        }
        if (i + 1 == args.size()) return false;
        const std::string &v = args[++i];
        bool ok = true;
        if (a == "--compare-side")
            s.file = v;
        else if (a == "--library")
            s.library = v;
        else if (a == "--pipe")
            s.pipe = v;
        else if (a == "--board")
            s.board = v;
        else if (a == "--seed")
            ok = parse_number(v, s.seed);
        else if (a == "--from")
            ok = parse_number(v, s.from);
        else if (a == "--cases")
            ok = parse_number(v, s.cases);
        else
            ok = false;
        if (!ok) return false;
    }
    return !s.file.empty() && !s.pipe.empty() && !s.board.empty();
}

}  // namespace

int compare_side(const std::vector<std::string> &args) {
    SideArgs a;
    ParentLink link;
    const calls::Catalogue *c = nullptr;
    if (!parse_side(args, a) || !link.open(a.pipe, a.board) || (c = calls::catalogue_for(a.library)) == nullptr) {
        std::cerr << "ufhost: --compare-side is started by --compare, not by hand\n";
        return 2;
    }
    prepare_child_for_crashes();
    records::Writer w;
    const auto send = [&] {
        if (!link.write(w.bytes())) std::_Exit(3);  // the comparison is gone: nobody to answer
        w.clear();
    };
    std::string error;
    const std::string path = loadable_path(a.file, error);
    std::unique_ptr<calls::Side> side = path.empty() ? nullptr : calls::native_side(path, calls::FpEnv{}, error);
    if (side == nullptr) {
        w.byte(records::kFailed);
        w.text(error);
        send();
        return 2;
    }
    w.byte(records::kLoaded);
    w.u32(static_cast<uint32_t>(side->rows().size()));
    for (const ufengine::Row &r : side->rows()) w.text(r.name);
    send();
    calls::Script script;
    for (uint64_t k = a.from; k < a.cases; ++k) {
        const auto script_number = static_cast<uint32_t>(k);
        script_of(*c, a.seed, static_cast<long>(k), !a.all, script);
        w.byte(records::kScript);
        w.u32(script_number);
        w.u32(static_cast<uint32_t>(script.size()));
        calls::play(
            *c, script, *side, [&](std::size_t i) { link.calling(script_number, static_cast<uint32_t>(i + 1)); },
            [&](std::size_t, const calls::Result &r) {
                link.calling(script_number, 0);
                w.byte(records::kResult);
                w.i32(r.handle);
                w.byte(r.comparable ? 1 : 0);
                w.text(r.what);
                w.text(r.fault);
            });
        send();
    }
    side.reset();  // UFTerminate, and the library unloaded
    w.byte(records::kDone);
    send();
    return 0;
}

}  // namespace ufhost
