/*
 * Runs one side of a comparison in a child process: compare_side reads the arguments the parent
 * passed, opens the link to it, loads the library and sends either a kLoaded record with its row
 * names or kFailed with the reason. put_scripts then plays each script from --from up to --cases,
 * noting on the link each call before it is made and clearing the note after, and sends the
 * script's records whole once it has run. kDone follows only after the library has been terminated
 * and unloaded, so its absence tells the parent that unloading crashed.
 */
#include "tools/ufhost/compare_child.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>

#include "tools/calls/calls.h"
#include "tools/calls/sequence.h"
#include "tools/options/options.h"
#include "tools/ufhost/platform.h"
#include "tools/ufhost/process.h"
#include "tools/ufhost/records.h"

namespace ufhost {

namespace {

struct SideArgs {
    std::string file, library, pipe, board;
    uint64_t seed = 0, from = 0, cases = 0;
    bool all = false, quick = false;
};

// Each table entry has just one of text or number set, and which one decides how the value is
// read; the library is not required here, as compare_side rejects an unknown one.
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
        } else if (in.take("--quick")) {
            s.quick = true;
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
        // Script numbers go out as 32 bits.
        const auto number = static_cast<uint32_t>(k);
        calls::script_of(c, a.seed, static_cast<long>(k), !a.all, !a.quick, script);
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
        // std::_Exit skips destructors and atexit handlers, so a lost pipe ends the child at once
        // with status 3.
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
