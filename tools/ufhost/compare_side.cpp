#include "tools/ufhost/compare_side.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <functional>
#include <iostream>

#include "tools/options/options.h"
#include "tools/ufhost/platform.h"
#include "tools/ufhost/text.h"

namespace ufhost {

/* ---- the parent's view ---- */

ComparisonSide::ComparisonSide(const char *label, const std::string &file, const CompareOptions &o, long scripts,
                               Watchdog &watchdog)
    : label_(label), file_(file), options_(o), scripts_(scripts), watchdog_(watchdog) {}

ComparisonSide::Started ComparisonSide::start(long from, std::string &message) {
    std::vector<std::string> args = {"--compare-side", file_,
                                     "--library",      options_.library,
                                     "--seed",         std::to_string(options_.seed),
                                     "--from",         std::to_string(from),
                                     "--cases",        std::to_string(scripts_)};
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
    if (p.script == static_cast<uint32_t>(k) && p.step != 0 && p.step <= steps) crashed_at = p.step - 1;
}

void ComparisonSide::describe(const std::optional<std::size_t> &first) {
    if (!fine) {
        shown = crashed_at == first ? cat("CRASHED: ", how)
                : crashed_at        ? cat("CRASHED later, in call ", *crashed_at + 1, ": ", how)
                                    : cat("CRASHED between calls: ", how);
        result = calls::Result{"crashed", 0, shown, true};
    } else if (first) {
        result = result_of(*first);
        shown = result.fault.empty() ? result.what : cat(result.what, " [", result.fault, "]");
    } else {
        shown.assign(1, '-');  // no result to show: the side ran on
    }
}

calls::Result ComparisonSide::result_of(std::size_t i) {
    if (read_ > i) return {"(its result was read before the other side ended)", 0, {}, true};
    std::optional<calls::Result> r;
    while (read_ <= i && (r = step())) {
    }
    if (!r) return {"(no result: this side ended too)", 0, {}, true};
    return *r;
}

bool ComparisonSide::finish() {
    uint8_t kind = 0;
    if (!reader_->byte(kind) || kind != records::kDone) {
        how = ending();
        return false;
    }
    const Ending e = child_->wait();
    how = e.how;
    return e.clean;
}

std::string ComparisonSide::ending() {
    if (!ended_) child_->kill();
    const Ending e = child_->wait();
    if (stopped_) return cat("gave no answer in ", watchdog_.limit(), " s and was stopped");
    if (e.clean) return "ended its process (exit status 0)";
    return e.how;
}

void ComparisonSide::stop() {
    reader_.reset();
    child_.reset();
}

ComparisonSide::Started ComparisonSide::broken(std::string &message) {
    message = cat("sent what a comparison side does not send, then ", ending());
    return Started::Crashed;
}

/* ---- the side, in its child process ---- */

namespace {

struct SideArgs {
    std::string file, library, pipe, board;
    uint64_t seed = 0, from = 0, cases = 0;
    bool all = false;
};

bool parse_side(const std::vector<std::string> &args, SideArgs &s) {
    // Each option gives a text or a number.
    const struct {
        const char *name;
        std::string *text;
        uint64_t *number;
    } options[] = {
        {"--compare-side", &s.file, nullptr}, {"--library", &s.library, nullptr}, {"--pipe", &s.pipe, nullptr},
        {"--board", &s.board, nullptr},       {"--seed", nullptr, &s.seed},       {"--from", nullptr, &s.from},
        {"--cases", nullptr, &s.cases},
    };
    tools::Options in(args);
    while (!in.done()) {
        if (in.take("--all")) {
            s.all = true;
            continue;
        }
        const auto o =
            std::find_if(std::begin(options), std::end(options), [&](const auto &x) { return in.take(x.name); });
        if (o == std::end(options))
            in.fail("unexpected " + in.operand());
        else if (o->text != nullptr)
            in.text(*o->text);
        else
            in.number(*o->number);
    }
    return in.ok() && !s.file.empty() && !s.pipe.empty() && !s.board.empty();
}

/* Scripts from..cases, each sent whole once it has run. */
void put_scripts(const SideArgs &a, const calls::Catalogue &c, calls::Side &side, ParentLink &link, records::Writer &w,
                 const std::function<void()> &send) {
    calls::Script script;
    for (uint64_t k = a.from; k < a.cases; ++k) {
        const auto number = static_cast<uint32_t>(k);
        script_of(c, a.seed, static_cast<long>(k), !a.all, script);
        w.byte(records::kScript);
        w.u32(number);
        w.u32(static_cast<uint32_t>(script.size()));
        calls::play(
            c, script, side, [&](std::size_t i) { link.calling(number, static_cast<uint32_t>(i + 1)); },
            [&](std::size_t, const calls::Result &r) {
                link.calling(number, 0);
                w.byte(records::kResult);
                w.i32(r.handle);
                w.byte(r.comparable ? 1 : 0);
                w.text(r.what);
                w.text(r.fault);
            });
        send();
    }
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
    const std::function<void()> send = [&] {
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
    put_scripts(a, *c, *side, link, w, send);
    side.reset();  // UFTerminate, and the library unloaded
    w.byte(records::kDone);
    send();
    return 0;
}

}  // namespace ufhost
