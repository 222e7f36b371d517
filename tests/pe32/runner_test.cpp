// The PE runner against its fixture DLLs: loading (exports, relocations,
// imports, TLS, entry point), the checks of the checking caller, and the
// pieces of the x87 scan.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tools/pe32/call32.h"
#include "tools/pe32/pe_image.h"
#include "tools/pe32/win32_stubs.h"
#include "tools/pe32/x87_scan.h"

namespace {

using namespace pe32;

// The runner's own x87 control word, MXCSR and EFLAGS, captured to check that a call hands them
// back as they were.
struct HostState {
    uint16_t cw;
    uint32_t mxcsr;
    uint32_t eflags;
};

HostState host_state() {
    HostState s;
    // fnstcw and stmxcsr store the two control registers, and pushfl/popl copies EFLAGS through
    // the stack. This only assembles for 32-bit x86.
    asm volatile("fnstcw %0\n\tstmxcsr %1\n\tpushfl\n\tpopl %2" : "=m"(s.cw), "=m"(s.mxcsr), "=r"(s.eflags));
    return s;
}

double st0_as_double(const Result32 &r, bool *exact = nullptr) {
    // Rounds the 80-bit st0 image to double bits. exact, when given, reports whether no bits were
    // lost.
    const uint64_t bits = ext80_to_double_bits(r.st0, exact);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

class Pe32Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own image of the fixture DLL; the assert stops the test if loading
        // fails.
        image_ = Image::load(PE32_FIXTURE_DLL, error_);
        ASSERT_TRUE(image_) << error_;
    }

    void *fn(Image &image, const char *name) {
        std::string why;
        // On a miss, find_export returns null and says why in its second argument; the failure is
        // recorded and the null passed on.
        void *p = image.find_export(name, why);
        EXPECT_NE(p, nullptr) << name << ": " << why;
        return p;
    }

    // A call that must keep the convention; its result.
    Result32 call(Image &image, const char *name, const ArgPack &args = ArgPack(), bool returns_st0 = false) {
        Result32 r;
        Env32 env;
        // The fifth argument of call32 is the stack misalignment seen by the callee (4 here). Each
        // convention fault is its own failure, and the result is still returned.
        EXPECT_TRUE(call32(fn(image, name), args.data(), args.size(), env, 4, r)) << r.error;
        for (const std::string &fault : call_faults(r, env, args.size(), returns_st0))
            ADD_FAILURE() << name << ": " << fault;
        return r;
    }
    Result32 call(const char *name, const ArgPack &args = ArgPack(), bool returns_st0 = false) {
        // The same checked call, on the image loaded in SetUp.
        return call(*image_, name, args, returns_st0);
    }

    std::unique_ptr<Image> image_;
    std::string error_;
};

TEST_F(Pe32Fixture, ExportsResolveAlikeByNameAndByOrdinal) {
    std::vector<Export> exports;
    ASSERT_TRUE(image_->exports(exports, error_)) << error_;
    // 33 exports, exactly one of them without a name.
    ASSERT_EQ(exports.size(), 33u);
    size_t unnamed = 0;
    for (const Export &e : exports) {
        std::string why;
        // Each export's address is the image base plus its RVA, so it moves with a relocated
        // image.
        EXPECT_EQ(e.address, image_->base() + e.rva) << e.name;
        EXPECT_EQ(image_->find_export(e.ordinal, why), e.address) << "ordinal " << e.ordinal << ": " << why;
        if (e.name.empty()) {
            ++unnamed;
            // The unnamed export is reachable only as ordinal 7.
            EXPECT_EQ(e.ordinal, 7u);
        } else {
            EXPECT_EQ(image_->find_export(e.name, why), e.address) << e.name << ": " << why;
        }
    }
    EXPECT_EQ(unnamed, 1u);

    std::string why;
    void *by_ordinal = image_->find_export(7u, why);
    ASSERT_NE(by_ordinal, nullptr) << why;
    Result32 r;
    ASSERT_TRUE(call32(by_ordinal, nullptr, 0, Env32{}, 4, r));
    // Calling through the ordinal reaches real code, whose return value is 0x0D1.
    EXPECT_EQ(r.eax, 0x0D1u);

    // Misses on both sides of the bisection, and around the ordinal range.
    for (const char *missing : {"", "a", "fx_goo", "fx_good_", "fx_ordinal_only", "zz"}) {
        why.clear();
        EXPECT_EQ(image_->find_export(missing, why), nullptr) << missing;
        EXPECT_FALSE(why.empty());
    }
    // 0 lies below the first ordinal, 34 is one past the 33rd, and 0xFFFF is the largest 16-bit
    // ordinal. Each must fail with a reason.
    for (uint32_t ordinal : {0u, 34u, 0xFFFFu}) {
        why.clear();
        EXPECT_EQ(image_->find_export(ordinal, why), nullptr) << ordinal;
        EXPECT_FALSE(why.empty());
    }
}

TEST_F(Pe32Fixture, RelocatedCopiesFixCodeAndDataAddresses) {
    // The first copy holds the preferred base, so the second must move; the
    // third is moved on request.
    std::unique_ptr<Image> second = Image::load(PE32_FIXTURE_DLL, error_);
    ASSERT_TRUE(second) << error_;
    LoadOptions forced;
    forced.force_relocation = true;
    std::unique_ptr<Image> third = Image::load(PE32_FIXTURE_DLL, forced, error_);
    ASSERT_TRUE(third) << error_;
    EXPECT_TRUE(second->relocated());
    EXPECT_TRUE(third->relocated());
    EXPECT_NE(second->base(), third->base());

    for (Image *image : {image_.get(), second.get(), third.get()}) {
        SCOPED_TRACE(reinterpret_cast<uintptr_t>(image->base()));
        // Every load base, moved or not, is 64 KiB aligned.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(image->base()) % 0x10000, 0u);
        std::string why;
        void *data = image->find_export("fx_data", why);
        ASSERT_NE(data, nullptr) << why;
        // The address the code computes for fx_data must match the exported address, so code
        // fixups were applied.
        EXPECT_EQ(call(*image, "fx_data_address").eax, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data)));
        // Reading 1234 through a stored pointer proves that fixups in data were applied too.
        EXPECT_EQ(call(*image, "fx_read_through_pointer").eax, 1234u);
    }
}

TEST_F(Pe32Fixture, TlsCallbackRunsFirstWithTheThreadsBlockInPlace) {
    ASSERT_EQ(call("fx_event_total").eax, 2u);
    // The TLS callback's attach event is recorded before the entry point's.
    EXPECT_EQ(call("fx_event", ArgPack().u32(0)).eax, 11u);  // TLS callback, DLL_PROCESS_ATTACH
    EXPECT_EQ(call("fx_event", ArgPack().u32(1)).eax, 21u);  // entry point, DLL_PROCESS_ATTACH
    // A TLS slot is held while attached, and it is given back (-1) on detach.
    EXPECT_GE(image_->tls_index(), 0);
    // 0x7E57 is the TLS template's initial value, as fx_tls_template shows below; the callback
    // found it already in the thread's block.
    EXPECT_EQ(call("fx_tls_seen").eax, 0x7E57u);

    // The thread's copy changes; the template in the image does not.
    EXPECT_EQ(call("fx_tls_get").eax, 0x7E57u);
    call("fx_tls_set", ArgPack().u32(42));
    EXPECT_EQ(call("fx_tls_get").eax, 42u);
    EXPECT_EQ(call("fx_tls_template").eax, 0x7E57u);

    // Detach appends two events, the TLS callback's (10) and then the entry point's (20), in the
    // same order as on attach.
    ASSERT_TRUE(image_->detach(error_)) << error_;
    EXPECT_FALSE(image_->attached());
    EXPECT_EQ(image_->tls_index(), -1);
    ASSERT_EQ(call("fx_event_total").eax, 4u);
    EXPECT_EQ(call("fx_event", ArgPack().u32(2)).eax, 10u);  // DLL_PROCESS_DETACH
    EXPECT_EQ(call("fx_event", ArgPack().u32(3)).eax, 20u);
}

TEST_F(Pe32Fixture, ImportsByNameBindToTheStubsAndMissingOnesToAbortStubs) {
    // SetLastError and GetLastError go through the stubs and keep the value between calls.
    EXPECT_EQ(call("fx_last_error_roundtrip", ArgPack().u32(0xC0FFEE)).eax, 0xC0FFEEu);
    static const char text[] = "seven!!";
    // "seven!!" has 7 characters before its terminator.
    EXPECT_EQ(call("fx_strlen", ArgPack().ptr(text)).eax, 7u);

    std::vector<std::string> bound;
    for (const Import &i : image_->imports()) bound.push_back(i.dll + "!" + i.name + (i.implemented ? "" : " (abort)"));
    // Beep has no stub, so it is bound to an abort stub, marked " (abort)"; every other import
    // resolves to a stub.
    EXPECT_EQ(bound, (std::vector<std::string>{"KERNEL32.dll!Beep (abort)", "KERNEL32.dll!GetLastError",
                                               "KERNEL32.dll!SetLastError", "KERNEL32.dll!VirtualProtect",
                                               "KERNEL32.dll!VirtualQuery", "msvcrt.dll!strlen"}));
}

TEST_F(Pe32Fixture, SectionsKeepTheirProtectionUntilVirtualProtectChangesIt) {
    Result32 r;
    // A plain write into a constant traps with SIGSEGV; the call32 below checks the section is
    // protected again afterwards.
    ASSERT_TRUE(call32(fn(*image_, "fx_write_constant"), ArgPack().u32(5).data(), 4, Env32{}, 4, r));
    EXPECT_TRUE(r.trapped);
    EXPECT_EQ(r.signal, SIGSEGV);
    // The faulting address lies inside the image, so the write hit the image's own read-only
    // section.
    EXPECT_TRUE(image_->contains(reinterpret_cast<void *>(static_cast<uintptr_t>(r.fault_address))));

    // With its protection changed through the VirtualProtect stub, the same constant can be
    // written.
    EXPECT_EQ(call("fx_patch_constant", ArgPack().u32(99)).eax, 99u);

    // Protected again afterwards.
    ASSERT_TRUE(call32(fn(*image_, "fx_write_constant"), ArgPack().u32(5).data(), 4, Env32{}, 4, r));
    EXPECT_TRUE(r.trapped);
}

TEST_F(Pe32Fixture, ImportsBindToAnImageLoadedBeforeByOrdinalAndByName) {
    std::unique_ptr<Image> user = Image::load(PE32_FIXTURE_USER_DLL, error_);
    ASSERT_TRUE(user) << error_;
    // fixture.dll is already loaded as image_, so the user DLL's imports bind to it.
    EXPECT_EQ(call(*user, "fu_call_ordinal").eax, 0x0D2u);
    EXPECT_EQ(call(*user, "fu_read_data").eax, 1234u);

    std::string why;
    ASSERT_EQ(user->imports().size(), 2u);
    for (const Import &i : user->imports()) {
        EXPECT_EQ(i.dll, "fixture.dll");
        EXPECT_TRUE(i.implemented);
        if (i.name.empty()) {
            EXPECT_EQ(i.ordinal, 7u);
            // Bound by ordinal: the target is the very address find_export gives for ordinal 7.
            EXPECT_EQ(i.target, image_->find_export(7u, why));
        } else {
            EXPECT_EQ(i.name, "fx_data");
            EXPECT_EQ(i.target, image_->find_export("fx_data", why));
        }
    }
}

TEST(Pe32Loader, RefusesImportsFromADllThatIsNotThere) {
    std::string error;
    // As a plain TEST, no fixture image is alive here, so the user DLL's import from fixture.dll
    // cannot be bound, and the load fails with that message.
    EXPECT_EQ(Image::load(PE32_FIXTURE_USER_DLL, error), nullptr);
    EXPECT_NE(error.find("fixture.dll is neither loaded nor provided"), std::string::npos) << error;
}

using Pe32FixtureDeathTest = Pe32Fixture;

TEST_F(Pe32FixtureDeathTest, UnimplementedImportAbortsNamingItself) {
    void *f = fn(*image_, "fx_unimplemented");
    // Runs in the death test's child process, where the abort stub ends the process.
    auto call_it = [f] {
        rlimit no_core = {};  // qemu would write a core file for the abort
        setrlimit(RLIMIT_CORE, &no_core);
        Result32 r;
        call32(f, nullptr, 0, Env32{}, 4, r);
    };
    // The abort message names the DLL and the import, in the form dll!name.
    EXPECT_DEATH(call_it(), "pe32: unimplemented import KERNEL32\\.dll!Beep");
}

// Each broken export breaks one rule: exactly that fault must be reported,
// no other, and the runner's own FPU state and flags must survive.
struct ConventionCase {
    const char *name;
    ArgPack args;
    bool returns_st0;
    // Matched with regex_search against the single fault that must be reported.
    const char *fault;  // regular expression; nullptr for a clean call
    // The environment the callee starts with; most cases keep the default.
    Env32 env = Env32{};
};

TEST_F(Pe32Fixture, EachConventionFaultIsReportedAloneAndTheRunnerSurvives) {
    Env32 zero_divide_unmasked;
    // This is 0x027F with bit 2 (ZM) cleared, so an x87 divide by zero is left unmasked.
    zero_divide_unmasked.x87_cw = 0x027B;
    Env32 sse_zero_divide_unmasked;
    // This is 0x1F80 with bit 9 (ZM) cleared, unmasking SSE divide by zero.
    sse_zero_divide_unmasked.mxcsr = 0x1F80 & ~0x200u;
    const ConventionCase cases[] = {
        {"fx_good", ArgPack().f64(1.5).f64(2.25), true, nullptr},
        {"fx_pop_short", ArgPack().u32(1).u32(2), false, "^popped 4 bytes of arguments, expected 8$"},
        {"fx_clobber_ebx", ArgPack().u32(5), false, "^ebx not preserved: 0x12345678"},
        {"fx_clobber_esi", ArgPack().u32(5), false, "^esi not preserved: 0x12345678"},
        {"fx_clobber_edi", ArgPack().u32(5), false, "^edi not preserved: 0x12345678"},
        {"fx_clobber_ebp", ArgPack().u32(5), false, "^ebp not preserved: 0x12345678"},
        {"fx_leave_df", ArgPack(), false, "^direction flag left set$"},
        {"fx_set_cw", ArgPack().u32(0x037F), false, "^x87 control word changed from 0x027f to 0x037f$"},
        {"fx_set_mxcsr", ArgPack().u32(0x3F80), false, "^MXCSR control changed from 0x00001f80 to 0x00003f80$"},
        {"fx_push_two", ArgPack(), false, "^x87 stack depth changed by \\+2, expected \\+0$"},
        {"fx_good", ArgPack().f64(1).f64(2), false, "^x87 stack depth changed by \\+1, expected \\+0$"},
        {"fx_divide", ArgPack().f64(1).f64(0), true, "^unmasked x87 exception left pending", zero_divide_unmasked},
        // Real hardware traps inside the callee; qemu only sets the flag.
        {"fx_sse_divide", ArgPack().f64(1).f64(0), true,
         "^(MXCSR 0x00001d84 has a flag set whose exception is unmasked|trapped: SIGFPE)", sse_zero_divide_unmasked},
        {"fx_null_write", ArgPack(), false, "^trapped: SIGSEGV at eip 0x[0-9a-f]+ \\(address 0x00000000\\)$"},
        {"fx_illegal", ArgPack(), false, "^trapped: SIGILL"},
        {"fx_overflow", ArgPack(), false, "^trapped: SIGSEGV"},    // reported from the signal stack
        {"fx_good", ArgPack().f64(0.5).f64(0.25), true, nullptr},  // still fine after the traps
    };
    // The runner's own state is unlike both Linux's default (which FNINIT
    // would restore by accident) and the callee's: rounding toward zero in
    // both units.
    struct OwnFpState {
        HostState saved = host_state();
        OwnFpState() {
            // 0x0F7F is 0x037F with rounding-control bits 10–11 set, which selects round toward
            // zero.
            const uint16_t cw = 0x0F7F;
            // 0x7F80 is 0x1F80 with bits 13–14 set, which is round toward zero for SSE.
            const uint32_t mxcsr = 0x7F80;
            asm volatile("fldcw %0\n\tldmxcsr %1" : : "m"(cw), "m"(mxcsr));
        }
        // Puts back the state saved at construction, so the test never leaks its odd rounding
        // modes.
        ~OwnFpState() { asm volatile("fldcw %0\n\tldmxcsr %1" : : "m"(saved.cw), "m"(saved.mxcsr)); }
    } own_state;
    const HostState before = host_state();
    // Confirms the runner's own control word is in place before any call.
    ASSERT_EQ(before.cw, 0x0F7F);
    for (const ConventionCase &c : cases) {
        SCOPED_TRACE(c.name);
        Result32 r;
        ASSERT_TRUE(call32(fn(*image_, c.name), c.args.data(), c.args.size(), c.env, 4, r)) << r.error;
        const std::vector<std::string> faults = call_faults(r, c.env, c.args.size(), c.returns_st0);
        if (!c.fault) {
            // gtest builds the message only when the check fails, which happens only with faults
            // non-empty, so front() is safe to call there.
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            ASSERT_EQ(faults.size(), 1u) << faults.size() << " faults, first: " << (faults.empty() ? "" : faults[0]);
            EXPECT_TRUE(std::regex_search(faults[0], std::regex(c.fault))) << faults[0];
        }
        const HostState after = host_state();
        // Whatever the callee did to the control registers, the runner's own values must be back
        // afterwards.
        EXPECT_EQ(after.cw, before.cw);
        EXPECT_EQ(after.mxcsr, before.mxcsr);
        // 0x400 is the direction flag in EFLAGS; it must be clear on return.
        EXPECT_EQ(after.eflags & 0x400, 0u);
    }

    Result32 r;
    // 16 bytes are the two doubles passed.
    ASSERT_TRUE(call32(fn(*image_, "fx_good"), ArgPack().f64(1.5).f64(2.25).data(), 16, Env32{}, 4, r));
    bool exact = false;
    // 1.5 + 2.25 = 3.75 fits a double exactly, so the conversion must report no loss.
    EXPECT_EQ(st0_as_double(r, &exact), 3.75);
    EXPECT_TRUE(exact);
    // The callee popped both doubles itself.
    EXPECT_EQ(r.popped_bytes, 16);
    // The callee's own control word (0x027F, from the default Env32) is read back after the call,
    // unlike the runner's 0x0F7F.
    EXPECT_EQ(r.x87_cw_after, 0x027F);
}

TEST_F(Pe32Fixture, CalleeSeesTheAskedStackAlignmentAndTheCanaries) {
    for (uint32_t misalign : {0u, 4u, 8u, 12u}) {
        Result32 r;
        ASSERT_TRUE(call32(fn(*image_, "fx_stack_misalign"), nullptr, 0, Env32{}, misalign, r)) << r.error;
        // The callee reports the misalignment it sees in eax, equal to the one asked for.
        EXPECT_EQ(r.eax, misalign);
    }
    EXPECT_EQ(call("fx_ebx_at_entry").eax, kCanaryEbx);

    Result32 r;
    // A misalignment of 2 is refused before any call, with a reason given.
    EXPECT_FALSE(call32(fn(*image_, "fx_ebx_at_entry"), nullptr, 0, Env32{}, 2, r));
    EXPECT_FALSE(r.error.empty());
    // A byte count of 6 with no argument data is refused as well.
    EXPECT_FALSE(call32(fn(*image_, "fx_ebx_at_entry"), nullptr, 6, Env32{}, 0, r));
}

// Lays out a long double the x87 way: 64-bit mantissa in bytes 0–7, sign and exponent in bytes
// 8–9, and any padding zeroed.
long double from_bits(uint64_t mantissa, uint16_t sign_exponent) {
    unsigned char raw[sizeof(long double)] = {};
    std::memcpy(raw, &mantissa, 8);
    std::memcpy(raw + 8, &sign_exponent, 2);
    long double v;
    std::memcpy(&v, raw, sizeof v);
    return v;
}

TEST(Pe32Ext80, RoundsToNearestEvenLikeTheHardware) {
    // The host's own conversion (FSTP m64, round to nearest) is the reference.
    const long double values[] = {
        0.0L,
        -0.0L,
        1.0L,
        3.75L,
        0.1L,
        -1e300L,
        1e309L,  // the last overflows a double
        std::numeric_limits<long double>::infinity(),
        -std::numeric_limits<long double>::infinity(),
        std::numeric_limits<long double>::denorm_min(),  // far below a double's range
        0x1p-1074L,
        0x1.8p-1074L,
        0x1p-1075L,
        0x1.0000000000001p-1075L,
        0x1.fffffffffffffp-1023L,
        0x1.fffffffffffff8p-1023L,  // a tie between the largest subnormal and the smallest normal
        1.0L + 0x1p-53L,
        1.0L + 0x1p-53L + 0x1p-63L,
        1.0L + 3 * 0x1p-53L,       // ties and just above
        0x1.fffffffffffff8p1023L,  // rounds up to infinity
    };
    for (long double v : values) {
        unsigned char raw[10];
        std::memcpy(raw, &v, 10);
        bool exact = false;
        const uint64_t bits = ext80_to_double_bits(raw, &exact);
        const double host = static_cast<double>(v);
        uint64_t want;
        std::memcpy(&want, &host, 8);
        EXPECT_EQ(bits, want) << static_cast<double>(v);
        // The conversion is exact exactly when the host's double converts back to the same long
        // double.
        EXPECT_EQ(exact, static_cast<long double>(host) == v) << static_cast<double>(v);
    }
    // An unnormal (integer bit clear) the hardware would refuse, read as the
    // number its bits say: 0.5.
    long double unnormal = from_bits(0x4000000000000000ull, 0x3FFF);
    unsigned char raw[10];
    std::memcpy(raw, &unnormal, 10);
    // Bit 62 set with the integer bit clear is 0.5, and 0x3FFF is an exponent of zero, so the
    // value is 0.5. That is double exponent 0x3FE with no fraction.
    EXPECT_EQ(ext80_to_double_bits(raw), 0x3FE0000000000000ull);

    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    std::memcpy(raw, &nan, 10);
    const uint64_t nan_bits = ext80_to_double_bits(raw);
    // Only NaN-ness is checked: all exponent bits set and a non-zero fraction; the payload is
    // free.
    EXPECT_EQ(nan_bits & 0x7FF0000000000000ull, 0x7FF0000000000000ull);
    EXPECT_NE(nan_bits & 0xFFFFFFFFFFFFFull, 0u);
}

TEST(Pe32X87Scan, ListsOnlyPrecisionAndRoundingSensitiveMnemonics) {
    // Arithmetic, integer stores that round, square root, rounding and transcendental operations
    // all depend on the control word's precision or rounding.
    for (const char *m :
         {"fadd",    "faddl",   "fadds", "faddp",   "fiaddl", "fiadds",  "fsub",   "fsubrl",  "fsubp",  "fsubrp",
          "fisubl",  "fisubrs", "fmul",  "fmull",   "fmulp",  "fimull",  "fdiv",   "fdivs",   "fdivrp", "fidivl",
          "fidivrl", "fsqrt",   "fist",  "fistl",   "fistps", "fistpll", "fistpq", "frndint", "fscale", "fprem",
          "fprem1",  "fsin",    "fcos",  "fsincos", "fptan",  "fpatan",  "f2xm1",  "fyl2x",   "fyl2xp1"})
        EXPECT_TRUE(is_rounding_sensitive_x87(m)) << m;
    // Loads, exchanges, compares, control-word handling, SSE and integer instructions stay out. So
    // does fisttp*, which truncates whatever the rounding mode.
    for (const char *m : {"fld",      "fldl",    "flds",   "fldt",   "fld1",  "fldz",   "fildl",  "fildll",
                          "fst",      "fstpl",   "fstps",  "fstpt",  "fxch",  "fchs",   "fabs",   "fcom",
                          "fcompl",   "fucomip", "fninit", "fnstcw", "fldcw", "fnstsw", "fnclex", "fisttpl",
                          "fisttpll", "fisttps", "mulsd",  "addsd",  "imull", "fwait",  "fcmovb", "ffree"})
        EXPECT_FALSE(is_rounding_sensitive_x87(m)) << m;
}

TEST(Pe32X87Scan, MapsTracedAddressesToSymbolsOfARelocatedImage) {
    std::istringstream nm(
        "10001000 T _first@0\n"
        "10001000 t .text\n"
        "10001020 t _helper\n"
        "10001020 T _exported@8\n"
        "10001040 t .text$_ZN12_GLOBAL__N_1static_fnEv\n"
        "10000000 A __image_base__\n"
        "         U _undefined\n");
    std::string error;
    ScanImage image;
    image.name = "x.dll";
    image.base = 0x20000000;  // mapped away from 0x10000000
    image.size = 0x2000;
    // parse_nm takes the link base from the absolute __image_base__ symbol and skips the undefined
    // one. Addresses are relative to that base, 0x10000000 here.
    ASSERT_TRUE(parse_nm(nm, image.symbols, &image.link_base, error)) << error;
    EXPECT_EQ(image.link_base, 0x10000000u);

    std::istringstream log(
        "----------------\n"
        "IN: \n"
        "0x20001000:  dd 44 24 04              fldl     4(%esp)\n"
        "0x20001004:  dc 4c 24 0c              fmull    0xc(%esp)\n"
        "0x20001008:  c2 10 00                 retl     $0x10\n"
        "\n"
        "IN: \n"
        "0x20001024:  de c9                    fmulp    %st, %st(1)\n"
        "0x20001026:  dc 0c c5 40 b3 74 65     fmull    0x6574b340(, %eax, 8)\n"
        "0x2000102d:  df 7c 24 08              fistpll  8(%esp)\n"
        "0x20001031:  db 4c 24 08              fisttpl  8(%esp)\n"
        "0x20001044:  dc 0d 00 00 00 10 11 22  fmull    0x22111000\n"
        "0x2000104c:  33 44\n"
        "0x30001000:  d8 c9                    fmul     %st(1), %st\n"
        "IN: \n"
        "0x20001004:  dc 4c 24 0c              fmull    0xc(%esp)\n"
        "0x20001100:  fadd     %st(2), %st\n");
    std::vector<X87Hit> hits;
    // Log addresses are moved back by the gap between 0x20000000 and the link base before symbol
    // lookup. 0x30001000 lies past base + size (0x20002000) and yields nothing.
    ASSERT_TRUE(scan_qemu_log(log, {image}, hits, error)) << error;
    std::vector<std::string> lines;
    for (const X87Hit &hit : hits) lines.push_back(describe(hit));
    // Where two symbols share an address, the global T one is named (_first@0 over .text,
    // _exported@8 over _helper). A .text$ section name yields the part after the dollar sign.
    // Offsets run from the symbol, e.g. 0x20001100 − 0x20001040 = +0xc0. The repeated fmull at
    // 0x20001004 appears once, and runs of spaces in operands are collapsed to one.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "x.dll!_first@0+0x4  0x20001004  fmull 0xc(%esp)",
                         "x.dll!_exported@8+0x4  0x20001024  fmulp %st, %st(1)",
                         "x.dll!_exported@8+0x6  0x20001026  fmull 0x6574b340(, %eax, 8)",
                         "x.dll!_exported@8+0xd  0x2000102d  fistpll 8(%esp)",
                         "x.dll!_ZN12_GLOBAL__N_1static_fnEv+0x4  0x20001044  fmull 0x22111000",
                         "x.dll!_ZN12_GLOBAL__N_1static_fnEv+0xc0  0x20001100  fadd %st(2), %st",
                     }));
}

}  // namespace
