/*
 * pe32run compare: the 32-bit DLL, run by this loader, against the i386
 * Linux build of the same source, loaded by this process's own loader.
 * Both are put the same call sequence (tools/calls/sequence.h: the probes,
 * then random scripts); every result must agree bit for bit and byte for
 * byte, every call of the DLL must keep the stdcall convention and hand
 * back the caller's floating-point state, under the default environment
 * and under the ones hosts leave behind.
 */
#include "tools/pe32/compare.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/calls/calls.h"
#include "tools/calls/sequence.h"
#include "tools/calls/signature.h"
#include "tools/pe32/call32.h"
#include "tools/pe32/pe_image.h"

namespace pe32 {
namespace {

constexpr uint16_t kX87Default = 0x027F;

/* At a precision below 53 bits qemu-i386 rounds the double an FLD m64
   loads into st(0), which hardware does not: such a result tells nothing
   about the DLL.  What the DLL writes to memory still does. */
bool st0_trustworthy(uint16_t cw) { return ((cw >> 8) & 3) != 0; }

class DllSide : public calls::Side {
public:
    DllSide(Image &image, const calls::FpEnv &env) : image_(image), env_(env) {
        env32_.mxcsr = env.mxcsr;
        env32_.x87_cw = env.x87_cw != 0 ? env.x87_cw : kX87Default;
    }

    std::string label() const override { return image_.name() + " (" + env_.name + ")"; }

    void *address(const calls::Entry &e) override {
        std::string error;
        return image_.find_export(e.windows_name, error);
    }

    const std::vector<ufengine::Row> &rows() override {
        if (rows_.empty()) {
            const UFTableHeader *h[3];
            const char *names[] = {"UFGetFunctionDefStrings", "UFGetFunctionTemplates", "UFGetFunctionExamples"};
            for (int i = 0; i < 3; ++i) {
                std::string error;
                Result32 r;
                call32(image_.find_export(names[i], error), nullptr, 0, Env32{}, 4, r);
                h[i] = reinterpret_cast<const UFTableHeader *>(static_cast<uintptr_t>(r.eax));
            }
            std::string error;
            if (!ufengine::read_rows(h[0], h[1], h[2], rows_, error))
                std::fprintf(stderr, "pe32run: %s\n", error.c_str());
        }
        return rows_;
    }

    calls::Result call(const calls::Entry &e, void *fn, const calls::Prepared &args) override {
        ArgPack pack;
        for (const calls::Prepared::Slot &s : args.slots()) {
            switch (s.kind) {
            case calls::In::I32: pack.i32(s.i); break;
            case calls::In::F64: pack.f64(s.d); break;
            default: pack.ptr(s.p); break;
            }
        }
        Result32 r;
        const bool st0 = e.signature.result == calls::Out::F64;
        calls::Result out;
        if (!call32(fn, pack.data(), pack.size(), env32_, next_misalign(), r))
            return {"not called: " + r.error, 0, {}, true};
        switch (e.signature.result) {
        case calls::Out::Void: out = calls::render_void(); break;
        case calls::Out::I16: out = calls::render_i16(static_cast<int16_t>(r.eax)); break;
        case calls::Out::I32: out = calls::render_i32(static_cast<int32_t>(r.eax)); break;
        case calls::Out::F64:
            out = calls::render_f64(std::bit_cast<double>(ext80_to_double_bits(r.st0)));
            out.comparable = st0_trustworthy(env32_.x87_cw);
            break;
        case calls::Out::Text: out = calls::render_text(pointer(r.eax), args); break;
        case calls::Out::Definitions:
        case calls::Out::Texts:
            out = calls::render_table(reinterpret_cast<const UFTableHeader *>(pointer(r.eax)),
                                      e.signature.result == calls::Out::Definitions);
            break;
        }
        out = calls::with_buffers(out, args);
        out.fault = faults(r, pack.size(), st0);
        return out;
    }

    calls::Result call_report(UFReportFunction fn, const std::vector<ufengine::Arg> &args,
                              bool string_result) override {
        ufengine::Call c(args, string_result);
        ArgPack pack;
        pack.ptr(c.block());
        Result32 r;
        if (!call32(reinterpret_cast<void *>(fn), pack.data(), pack.size(), env32_, next_misalign(), r))
            return {"not called: " + r.error, 0, {}, true};
        calls::Result out = calls::render_outcome(c.outcome(static_cast<int32_t>(r.eax)), string_result);
        out.fault += faults(r, pack.size(), false);
        return out;
    }

private:
    static const char *pointer(uint32_t v) { return reinterpret_cast<const char *>(static_cast<uintptr_t>(v)); }

    /* Stack alignments of 4, 8, 12 and 16 in turn: 32-bit Windows promises
       only 4. */
    uint32_t next_misalign() { return (misalign_ = (misalign_ + 4) % 16); }

    std::string faults(const Result32 &r, uint32_t bytes, bool st0) const {
        std::string out;
        for (const std::string &f : call_faults(r, env32_, bytes, st0)) {
            // qemu-i386 raises no SSE exception, so an unmasked flag is
            // left by the library's masked arithmetic, which is allowed;
            // whether one would trap the native stages show on hardware.
            if (f.find("has a flag set whose exception is unmasked") != std::string::npos) continue;
            out += f + "; ";
        }
        return out;
    }

    Image &image_;
    calls::FpEnv env_;
    Env32 env32_;
    std::vector<ufengine::Row> rows_;
    uint32_t misalign_ = 0;
};

/* Every export by name and by ordinal, at one address. */
bool exports_agree(const Image &image) {
    std::vector<Export> exports;
    std::string error;
    if (!image.exports(exports, error)) {
        std::fprintf(stderr, "pe32run: %s: %s\n", image.name().c_str(), error.c_str());
        return false;
    }
    bool ok = !exports.empty();
    for (const Export &e : exports) {
        if (e.name.empty()) continue;
        void *by_name = image.find_export(e.name, error);
        void *by_ordinal = image.find_export(e.ordinal, error);
        if (by_name == nullptr || by_name != by_ordinal) {
            std::fprintf(stderr, "pe32run: %s: %s by name is not #%u by ordinal\n", image.name().c_str(),
                         e.name.c_str(), e.ordinal);
            ok = false;
        }
    }
    std::printf("%s: %zu exports, each the same by name and by ordinal\n", image.name().c_str(), exports.size());
    return ok;
}

std::vector<calls::FpEnv> environments(bool hostile) {
    std::vector<calls::FpEnv> all = {calls::FpEnv{}};
    if (!hostile) return all;
    for (const calls::FpEnv &e : calls::hostile_x87()) all.push_back(e);
    for (const calls::FpEnv &e : calls::hostile_mxcsr()) all.push_back(e);
    return all;
}

}  // namespace

int compare(const CompareOptions &o) {
    const calls::Catalogue *c = calls::catalogue_for(o.dll);
    if (c == nullptr) {
        std::fprintf(stderr, "pe32run: %s is not sumlib, monlib or fxlib\n", o.dll.c_str());
        return 2;
    }
    int status = 0;
    const std::vector<calls::FpEnv> envs = environments(o.hostile);
    for (std::size_t n = 0; n < envs.size(); ++n) {
        const calls::FpEnv &env = envs[n];
        // Fresh copies for each environment: the settings outlive a script.
        std::string error;
        LoadOptions load;
        load.force_relocation = o.force_relocation;
        std::unique_ptr<Image> image = Image::load(o.dll, load, error);
        if (image == nullptr) {
            std::fprintf(stderr, "pe32run: %s\n", error.c_str());
            return 2;
        }
        if (!o.maps.empty() && !append_maps_file(o.maps, *image, error))
            std::fprintf(stderr, "pe32run: %s\n", error.c_str());
        if (n == 0 && !exports_agree(*image)) status = 1;
        // A copy of the Linux library of its own, so each environment starts
        // from a freshly loaded one, as the DLL does.
        const std::string copy = ufengine::fresh_copy(o.so, std::to_string(n), error);
        std::unique_ptr<calls::Side> so = copy.empty() ? nullptr : calls::native_side(copy, calls::FpEnv{}, error);
        if (so == nullptr) {
            std::fprintf(stderr, "pe32run: %s\n", error.c_str());
            return 2;
        }
        DllSide dll(*image, env);
        calls::Tally tally;
        long shown = 0;
        // The sweeps of the probes in the default environment: under qemu
        // they would take minutes in each of the others.
        calls::run_sequence(*c, o.seed, n == 0 ? o.calls : o.calls_hostile, n == 0, dll, *so, tally,
                            [&](const calls::Difference &d) {
                                if (++shown <= 20)
                                    std::printf("DIFFERENT %s [%s]\n  dll: %s\n  so:  %s\n", d.call.c_str(), env.name,
                                                d.left.c_str(), d.right.c_str());
                            });
        const std::vector<std::string> missing = calls::not_called(*c, dll.rows(), tally);
        for (const std::string &m : missing) std::printf("NOT CALLED %s [%s]\n", m.c_str(), env.name);
        std::printf("%s [%s]: %ld calls, %ld differences or faults, %zu exports and rows never called\n",
                    image->name().c_str(), env.name, tally.calls, tally.differences, missing.size());
        if (tally.differences != 0 || !missing.empty()) status = 1;
        image->detach(error);
    }
    return status;
}

}  // namespace pe32
