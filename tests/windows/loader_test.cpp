/*
 * The three DLLs as a Windows process meets them: loaded by file name from
 * the program's folder, exports found by name and by ordinal, the entry
 * points and tables read as the report engine reads them, plain exports
 * called as the host application calls them, the version resource read as
 * Explorer reads it.
 *
 * Values come from cases whose last bit depends on the C runtime (powers of
 * ten) and on the calling convention (many mixed arguments); a case whose
 * export a library does not have yet is skipped.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/exports.h"
#include "tools/engine/engine.h"

namespace {

// Doubles are compared by their bits, so a last-bit difference or a sign of zero fails a check
// that == would pass.
uint64_t bits(double d) { return std::bit_cast<uint64_t>(d); }

// One DLL under test: the file name handed to LoadLibraryA, its expected export list with
// ordinals, and the text its FileDescription version string must equal.
struct Library {
    const char *file;
    const exports::Entry *exports;
    std::size_t count;
    const char *description;
};

// Every test that loops over libraries runs once for each of these three, in this order.
const Library kLibraries[] = {
    {"sumlib.dll", exports::kSumlib, std::size(exports::kSumlib), SUMLIB_DESCRIPTION},
    {"monlib.dll", exports::kMonlib, std::size(exports::kMonlib), MONLIB_DESCRIPTION},
    {"fxlib.dll", exports::kFxlib, std::size(exports::kFxlib), FXLIB_DESCRIPTION},
};

// Owns one LoadLibraryA handle and frees it at scope end; the handle is null when the load failed,
// and the destructor then does nothing. Copies are deleted so one handle is never freed twice.
class Module {
public:
    explicit Module(const char *file) : handle_(LoadLibraryA(file)) {}
    ~Module() {
        if (handle_ != nullptr) FreeLibrary(handle_);
    }
    Module(const Module &) = delete;
    Module &operator=(const Module &) = delete;

    HMODULE handle() const { return handle_; }
    // Null when the module has no export of that name; the tests use that to skip cases a library
    // lacks.
    void *by_name(const char *name) const { return address(GetProcAddress(handle_, name)); }
    // MAKEINTRESOURCEA puts the ordinal in the low word of a pointer, so GetProcAddress looks it
    // up by ordinal rather than by name.
    void *by_ordinal(unsigned ordinal) const { return address(GetProcAddress(handle_, MAKEINTRESOURCEA(ordinal))); }
    /* The listed ordinal of a name; 0 when the list lacks it. */
    static unsigned ordinal(const Library &lib, const char *name) {
        // A linear scan of the listed entries; the first match gives the ordinal.
        for (std::size_t i = 0; i < lib.count; ++i)
            if (lib.exports[i].name == name) return static_cast<unsigned>(lib.exports[i].ordinal);
        return 0;
    }
    // Casts the by-name address to the function type F, so a missing export comes back as a null
    // F.
    template <class F>
    F function(const char *name) const {
        return reinterpret_cast<F>(by_name(name));
    }

private:
    static void *address(FARPROC p) { return reinterpret_cast<void *>(p); }
    HMODULE handle_;
};

// Aborts on a file name not in kLibraries, which stops the whole test binary instead of returning
// a reference to nothing.
const Library &library(const char *file) {
    for (const Library &lib : kLibraries)
        if (std::strcmp(lib.file, file) == 0) return lib;
    std::abort();
}

/* The report function of the table row whose definition names it. */
UFReportFunction table_function(const Module &m, const std::string &name) {
    // Calls the three table exports without checking them, so the module must export all three;
    // read_rows turns their results into rows, and a read error gives null.
    std::vector<ufengine::Row> rows;
    std::string error;
    if (!ufengine::read_rows(m.function<UFGetFunctionDefStringsProc>("UFGetFunctionDefStrings")(),
                             m.function<UFGetFunctionTemplatesProc>("UFGetFunctionTemplates")(),
                             m.function<UFGetFunctionExamplesProc>("UFGetFunctionExamples")(), rows, error))
        return nullptr;
    // The first row whose name matches wins; null when no row has that name.
    for (const ufengine::Row &r : rows)
        if (r.name == name) return r.function;
    return nullptr;
}

// The module's own path must end in exactly the listed file name. When the path has no separator,
// find_last_of gives npos, npos + 1 wraps to 0, and the whole path is compared.
TEST(Loader, LoadsEachDllByItsFileName) {
    for (const Library &lib : kLibraries) {
        Module m(lib.file);
        ASSERT_NE(m.handle(), nullptr) << lib.file << " error " << GetLastError();
        char path[MAX_PATH] = {};
        ASSERT_GT(GetModuleFileNameA(m.handle(), path, MAX_PATH), 0u);
        const std::string p = path;
        EXPECT_EQ(p.substr(p.find_last_of("\\/") + 1), lib.file);
    }
}

// Each listed name must resolve, and its listed ordinal must give the same address; ordinal count
// + 1 must give nothing.
TEST(Loader, EveryListedExportByNameAndByOrdinal) {
    for (const Library &lib : kLibraries) {
        SCOPED_TRACE(lib.file);
        Module m(lib.file);
        ASSERT_NE(m.handle(), nullptr);
        for (std::size_t i = 0; i < lib.count; ++i) {
            const exports::Entry &e = lib.exports[i];
            const std::string name(e.name);
            void *const named = m.by_name(name.c_str());
            EXPECT_NE(named, nullptr) << name;
            EXPECT_EQ(m.by_ordinal(static_cast<unsigned>(e.ordinal)), named) << name << " @" << e.ordinal;
        }
        EXPECT_EQ(m.by_ordinal(static_cast<unsigned>(lib.count) + 1), nullptr);
    }
}

// UFGetVersion must return 256 both by ordinal and by name, and UFInitialize and UFTerminate must
// return 0. The job calls with 7 return nothing, so here they only have to return.
TEST(Loader, EntryPointsAnswerByNameAndByOrdinal) {
    using IntFn = int32_t(WINAPI *)();
    using JobFn = void(WINAPI *)(uint32_t);
    using RecoveryFn = const char *(WINAPI *)(const void *, uint32_t);
    for (const Library &lib : kLibraries) {
        SCOPED_TRACE(lib.file);
        Module m(lib.file);
        ASSERT_NE(m.handle(), nullptr);
        const auto version = reinterpret_cast<IntFn>(m.by_ordinal(Module::ordinal(lib, "UFGetVersion")));
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version(), 256);
        EXPECT_EQ(m.function<IntFn>("UFGetVersion")(), 256);
        EXPECT_EQ(m.function<IntFn>("UFInitialize")(), 0);
        EXPECT_EQ(m.function<IntFn>("UFTerminate")(), 0);
        m.function<JobFn>("UFStartJob")(7);
        m.function<JobFn>("UFEndJob")(7);
        // A four-byte record starting FF FF gets "no error"; changing its third byte to 9 must
        // still get "no error".
        unsigned char record[4] = {0xFF, 0xFF, 0, 0};
        EXPECT_STREQ(m.function<RecoveryFn>("UFErrorRecovery")(record, 0), "no error");
        record[2] = 9;
        EXPECT_STREQ(m.function<RecoveryFn>("UFErrorRecovery")(record, 0), "no error");
    }
}

/* Header tag 6 with the pointer right behind it; definition rows of three
   pointers up to an empty one; as many templates and examples; a report
   function exported by name is the one in its row. */
TEST(Loader, TablesAsTheEngineReadsThem) {
    using Header = const unsigned char *(WINAPI *)();
    for (const Library &lib : kLibraries) {
        SCOPED_TRACE(lib.file);
        Module m(lib.file);
        ASSERT_NE(m.handle(), nullptr);
        // The first pointer of the definition, template and example tables, in that order.
        const void *first[3];
        const char *names[3] = {"UFGetFunctionDefStrings", "UFGetFunctionTemplates", "UFGetFunctionExamples"};
        for (int t = 0; t < 3; ++t) {
            const unsigned char *header = m.function<Header>(names[t])();
            uint16_t tag;
            // The tag and the pointer are read with memcpy because the pointer at header + 2 is
            // not aligned for a direct read.
            std::memcpy(&tag, header, sizeof tag);
            EXPECT_EQ(tag, 6);
            std::memcpy(&first[t], header + 2, sizeof first[t]);
        }
        const auto *rows = static_cast<const UFDefinitionRow *>(first[0]);
        const auto *templates = static_cast<const char *const *>(first[1]);
        const auto *examples = static_cast<const char *const *>(first[2]);
        std::size_t n = 0;
        // Definitions end at the first null definition pointer. The templates and examples are
        // parallel arrays indexed by the same n, each example starting with a tab.
        for (; rows[n].definition != nullptr; ++n) {
            ASSERT_NE(templates[n], nullptr) << n;
            ASSERT_NE(examples[n], nullptr) << n;
            EXPECT_EQ(examples[n][0], '\t') << n;
            EXPECT_EQ(rows[n].reserved, nullptr) << n;
            const std::string d = rows[n].definition;
            // The name is the text after the first space, up to the next space or '('. For
            // example, "a b(c" gives "b".
            const auto start = d.find(' ') + 1;
            const std::string name = d.substr(start, d.find_first_of(" (", start) - start);
            // Only names that are in the export list are held to the by-name address; other rows
            // are not checked against GetProcAddress.
            if (Module::ordinal(lib, name.c_str()) != 0) {
                EXPECT_EQ(m.by_name(name.c_str()), reinterpret_cast<void *>(rows[n].function)) << name;
            }
        }
        // Past the last row, the function pointer, template and example must all be null as well.
        EXPECT_GT(n, 0u);
        EXPECT_EQ(rows[n].function, nullptr);
        EXPECT_EQ(templates[n], nullptr);
        EXPECT_EQ(examples[n], nullptr);
    }
}

/* Roundings whose last bit moves when 10^-d is not the correctly rounded
   power (19.99 = 1999 * 0.01 only with 0.01 exact to the last bit). */
struct Rounding {
    // The value to round, the number of decimals (negative rounds to the left of the point), and
    // the bit-exact result expected from each library.
    double x;
    int32_t d;
    double a, b;  // variant A (sumlib), variant B (monlib)
};
// Cases where the two variants differ (1.005, 0.285, 2.4995) sit beside cases where they agree.
const Rounding kRoundings[] = {
    {19.9949, 2, 19.990000000000002, 19.990000000000002},
    {1.005, 2, 1.0, 1.01},
    {0.285, 2, 0.28000000000000003, 0.28999999999999998},
    {2.675, 2, 2.6800000000000002, 2.6800000000000002},
    {123.456, 1, 123.5, 123.5},
    {1234.5678, -2, 1200.0, 1200.0},
    {2.4995, 0, 2.0, 3.0},
    {-0.125, 2, -0.13, -0.13},
    {0.30000000000000004, 3, 0.3, 0.3},
};

// sumlib's arredonda is found by its listed ordinal and monlib's by name. The test skips when
// monlib lacks it, but only after sumlib's has been found.
TEST(Loader, ArredondaVariantPerLibrary) {
    using Round = double(WINAPI *)(double, int32_t);
    Module sum("sumlib.dll"), mon("monlib.dll");
    const auto a = reinterpret_cast<Round>(sum.by_ordinal(Module::ordinal(library("sumlib.dll"), "arredonda")));
    const auto b = mon.function<Round>("arredonda");
    ASSERT_NE(a, nullptr);
    if (b == nullptr) GTEST_SKIP() << "monlib exports no arredonda yet";
    for (const Rounding &r : kRoundings) {
        EXPECT_EQ(bits(a(r.x, r.d)), bits(r.a)) << r.x << " to " << r.d;
        EXPECT_EQ(bits(b(r.x, r.d)), bits(r.b)) << r.x << " to " << r.d;
    }
    // 65536 has zero in its low 16 bits, so this is 2.5 to 0 decimals, which gives 3.0.
    EXPECT_EQ(bits(a(2.5, 65536 + 0)), bits(3.0));  // only the low 16 bits count
}

TEST(Loader, ArredondaThroughTheTable) {
    Module sum("sumlib.dll");
    const UFReportFunction fn = table_function(sum, "CRWArredonda");
    ASSERT_NE(fn, nullptr);
    for (const Rounding &r : kRoundings) {
        // The engine's numbers are carried times 100, so x and d are scaled on the way in and the
        // expected result on the way out.
        const ufengine::Outcome o = ufengine::call(fn, {ufengine::N(r.x * 100.0), ufengine::N(r.d * 100.0)});
        ASSERT_EQ(o.error, 0);
        EXPECT_EQ(bits(o.number), bits(r.a * 100.0)) << r.x;  // every x * 100 / 100 is x again
    }
    // With one argument instead of two, the call must report error 6 and leave the result
    // untouched.
    const ufengine::Outcome missing = ufengine::call(fn, {ufengine::N(250)});
    EXPECT_EQ(missing.error, 6);
    EXPECT_TRUE(missing.untouched);
}

/* monlib: a set-up export of ten mixed arguments, then conversions by name,
   by ordinal, through a proxy and through the table. */
TEST(Loader, MonlibConvertsAfterSetUp) {
    // The result pointers are all checked before use: one missing export skips the whole test.
    Module m("monlib.dll");
    using Setup = const char *(WINAPI *)(const char *, int32_t, double, int32_t, int32_t, const char *, int32_t, double,
                                         int32_t, int32_t);
    using Convert = double(WINAPI *)(double, double, int32_t);
    using Name = char *(WINAPI *)(char *);
    const auto setup = m.function<Setup>("InicializaMoedas");
    const auto convert = m.function<Convert>("ConverteMOrigMTrb");
    const auto proxy = m.function<Convert>("CRUFLPROXY_ConverteMOrigMTrb");
    const auto caption = m.function<Name>("CRUFLPROXY_NomeMoedaTrb");
    if (!setup || !convert || !proxy || !caption) GTEST_SKIP() << "monlib's conversions are not all exported yet";

    // The setup's return is the caption prefix that NomeMoedaTrb later completes with the first
    // currency, "EUR".
    EXPECT_STREQ(setup("EUR", 1, 4.0, 2, 3, "USD", 0, 1.1, 3, 4), "Valores em");
    // 100 with a rate of 2 gives 200 exactly.
    EXPECT_EQ(convert(100.0, 2.0, 0), 200.0);
    EXPECT_EQ(bits(convert(1.0, 3.0, 0)), bits(1.3300000000000001));  // (1 / 3) * 4, to 2 decimals
    EXPECT_EQ(bits(proxy(1.0, 3.0, 0)), bits(1.3300000000000001));
    char text[64] = "old";
    // The caption is written into the caller's buffer, replacing "old", and the same pointer comes
    // back.
    EXPECT_EQ(caption(text), text);
    EXPECT_STREQ(text, "Valores em EUR");

    const UFReportFunction fn = table_function(m, "CRWConverteMOrigMTrb");
    ASSERT_NE(fn, nullptr);
    // Scaled by 100: 10000 is 100 and 200 is 2, so 20000 is the unscaled 200 of the direct call.
    const ufengine::Outcome o = ufengine::call(fn, {ufengine::N(10000), ufengine::N(200), ufengine::B(1)});
    ASSERT_EQ(o.error, 0);
    EXPECT_EQ(o.number, 20000.0);
}

/* fxlib: twelve mixed arguments, the last of which picks the rate
   convention. */
TEST(Loader, FxlibConvertsAfterSetUp) {
    // Setup takes twelve arguments of mixed types; its last argument picks the formula used by
    // TransfMOrigMEsp.
    Module m("fxlib.dll");
    using Setup = int32_t(WINAPI *)(const char *, double, int32_t, int32_t, const char *, double, int32_t, int32_t,
                                    int32_t, int32_t, const char *, int32_t);
    using Especifica = double(WINAPI *)(double, double, double, int32_t);
    using Decimals = int16_t(WINAPI *)();
    const auto setup = m.function<Setup>("InicializaDivisas");
    const auto especifica = m.function<Especifica>("TransfMOrigMEsp");
    const auto decimals = m.function<Decimals>("CasasDecimaisPrecUnitMAlt");
    if (!setup || !especifica || !decimals) GTEST_SKIP() << "fxlib's conversions are not all exported yet";

    EXPECT_EQ(setup("EUR", 1.0, 2, 2, "USD", 1.1, 2, 2, 4, 5, "", 0), 0);
    // 5 is the tenth argument given to the setup.
    EXPECT_EQ(decimals(), 5);
    EXPECT_EQ(especifica(100.0, 2.0, 4.0, 2), 200.0);  // (A / s) * t
    EXPECT_EQ(setup("EUR", 1.0, 2, 2, "USD", 1.1, 2, 2, 4, 5, "", 1), 0);
    EXPECT_EQ(especifica(100.0, 2.0, 4.0, 2), 50.0);  // (A * s) / t
}

/* sumlib: the three decorated names. */
TEST(Loader, SumlibDecoratedExports) {
    // Each decorated name's @n suffix is the stdcall argument size in bytes, 8 for two pointers or
    // two int32s and 20 for a double and three pointers.
    Module m("sumlib.dll");
    using Ean13 = void(WINAPI *)(const char *, char *);
    using EanLeft = int32_t(WINAPI *)(int32_t, int32_t);
    using Extenso = int32_t(WINAPI *)(double, const char *, const char *, char *);
    const auto ean13 = m.function<Ean13>("_EAN13@8");
    const auto left = m.function<EanLeft>("_EAN_Left@8");
    const auto extenso = m.function<Extenso>("_extenso@20");
    if (!ean13 || !left || !extenso) GTEST_SKIP() << "sumlib's text exports are not all there yet";

    struct {
        const char *code, *text;
    } const codes[] = {
        {"590123412345", "z<*kl#$o=bcdefh<"},
        {"5901234123450", "z<*kl#$o=bcdefa<"},
        {"000000000000", "u<!!!!!!=aaaaaa<"},
        {"123456789012", "v<#$o&qr=ijabci<"},
        {"12345678901", ""},
    };
    for (const auto &c : codes) {
        // Pre-filled with 'x' so a missing terminator or a short write shows. Sixteen characters
        // and a NUL fill the 17 bytes exactly, and an 11-digit code must give the empty string.
        char out[17];
        std::memset(out, 'x', sizeof out);
        ean13(c.code, out);
        EXPECT_STREQ(out, c.text) << c.code;
    }
    EXPECT_EQ(left(5, 2), 33);
    EXPECT_EQ(left(5, 3), 107);

    char words[256] = {};
    // Both names of extenso must return 1 and the same text. Only the first 46 characters, the
    // integer part in words, are compared exactly.
    EXPECT_EQ(extenso(2345.67, "escudos", "centavos", words), 1);
    char again[256] = {};
    EXPECT_EQ(m.function<Extenso>("extenso")(2345.67, "escudos", "centavos", again), 1);
    EXPECT_STREQ(words, again);
    EXPECT_EQ(std::strncmp(words, "Dois mil, trezentos e quarenta e cinco escudos", 46), 0) << words;
}

// Reads a string value from the US English, Windows-1252 (040904E4) block; "(none)" when the key
// is missing or has no value.
std::string version_string(const std::vector<char> &info, const char *key) {
    char *value = nullptr;
    UINT size = 0;
    // Only that one translation block is read, so strings stored under another language or code
    // page show as "(none)".
    const std::string path = std::string("\\StringFileInfo\\040904E4\\") + key;
    if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void **>(&value), &size) || value == nullptr)
        return "(none)";
    return value;
}

// 0xFEEF04BD is the fixed signature of every VS_FIXEDFILEINFO. The file and product versions must
// match the build's UF_VERSION values, and the type must be VFT_DLL.
TEST(Loader, VersionResource) {
    for (const Library &lib : kLibraries) {
        SCOPED_TRACE(lib.file);
        Module m(lib.file);
        char path[MAX_PATH] = {};
        ASSERT_GT(GetModuleFileNameA(m.handle(), path, MAX_PATH), 0u);
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
        ASSERT_GT(size, 0u);
        std::vector<char> info(size);
        ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, info.data()));

        VS_FIXEDFILEINFO *fixed = nullptr;
        UINT fixed_size = 0;
        ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void **>(&fixed), &fixed_size));
        EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(UF_VERSION_MS));
        EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(UF_VERSION_LS));
        EXPECT_EQ(fixed->dwProductVersionMS, static_cast<DWORD>(UF_VERSION_MS));
        EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));

        EXPECT_EQ(version_string(info, "FileVersion"), UF_PROJECT_VERSION);
        EXPECT_EQ(version_string(info, "ProductVersion"), UF_PROJECT_VERSION);
        EXPECT_EQ(version_string(info, "FileDescription"), lib.description);
        EXPECT_EQ(version_string(info, "OriginalFilename"), lib.file);
    }
}

/* The DLLs bring libgcc and libstdc++ inside: nothing of MinGW's runtime is
   loaded with them. */
TEST(Loader, NoMinGWRuntimeDll) {
    // All three DLLs are loaded at once, and then none of these runtime DLLs may be mapped in the
    // process.
    Module sum("sumlib.dll"), mon("monlib.dll"), fx("fxlib.dll");
    for (const char *runtime : {"libstdc++-6.dll", "libgcc_s_seh-1.dll", "libgcc_s_dw2-1.dll", "libwinpthread-1.dll"})
        EXPECT_EQ(GetModuleHandleA(runtime), nullptr) << runtime;
}

}  // namespace
