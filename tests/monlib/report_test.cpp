/* The report functions and proxies: engine scaling and decoding, missing
   parameters, names and captions, decimals, and the same bits on every
   path; then the built library as the engine and the host load it. */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "monlib.h"
#include "monlib_report.h"
#include "monlib/definicoes.h"
#include "tests/support/engine.h"
#include "tests/support/files.h"

namespace {

using monlib::moedas;
using testengine::Arg;
using testengine::B;
using testengine::Library;
using testengine::N;
using testengine::S;
using testengine::Type;
using testengine::V;

uint64_t bits(double x) { return std::bit_cast<uint64_t>(x); }

class Report : public ::testing::Test {
protected:
    void SetUp() override { moedas = {}; }
};

TEST_F(Report, ConvertsAndScales) {
    InicializaMoedas("EUR", 1, 4.0, 2, 2, "USD", 0, 3.0, 2, 2);
    // Numbers reach a report function scaled by 100 (N(10000) is 100.00, N(200) is 2.00), and the
    // result leaves with the same scale, so 20000.0 stands for 200.
    auto r = testengine::call(CRWConverteMOrigMTrb, {N(10000), N(200), B(0)});
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.number, 20000.0);
    // Leaving out the trailing Boolean is enough to get error 6 with the result left as it was.
    r = testengine::call(CRWConverteMOrigMTrb, {N(10000), N(200)});
    EXPECT_EQ(r.error, 6);
    EXPECT_TRUE(r.untouched);
    // Extra parameters are ignored.
    r = testengine::call(CRWConverteMOrigMTrb, {N(10000), N(200), B(1), N(5), S("x")});
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.number, 20000.0);
}

// Each row pairs an engine number with the int16 the last parameter must decode to. The number is
// divided by 100 with the fraction dropped toward zero (99 and -99 give 0, -150 gives -1), and
// only the low 16 bits are kept. So 6553800 becomes 65538 and then 2, 6553500 becomes 65535 and
// then -1, and -6553600 becomes -65536 and then 0.
TEST_F(Report, SpecificDecimalsAreTheLowSixteenBitsOfAnInteger) {
    InicializaMoedas("EUR", 1, 1.0, 2, 2, "USD", 0, 3.0, 2, 2);
    const struct {
        double number;
        int16_t decimals;
    } cases[] = {{250, 2}, {-150, -1}, {-250, -2}, {99, 0}, {-99, 0}, {6553800, 2}, {6553500, -1}, {-6553600, 0}};
    for (const auto &c : cases) {
        // The arguments decode to 1234.5678, rate 2, false, rate 3, false and the decimals. The
        // report result must equal the plain export's result times 100 to the last bit, for both
        // conversions that take decimals.
        const auto r = testengine::call(CRWConverteMOrigMEsp, {N(123456.78), N(200), B(0), N(300), B(0), N(c.number)});
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(bits(r.number), bits(ConverteMOrigMEsp(1234.5678, 2, 0, 3, 0, c.decimals) * 100.0)) << c.number;
        const auto e = testengine::call(CRWConverteMBaseMEsp, {N(123456.78), N(300), B(0), N(c.number)});
        EXPECT_EQ(bits(e.number), bits(ConverteMBaseMEsp(1234.5678, 3, 0, c.decimals) * 100.0)) << c.number;
    }
    // The decimals make a difference: 1234.5678 * 1.5 = 1851.8517
    EXPECT_EQ(testengine::call(CRWConverteMOrigMEsp, {N(123456.78), N(200), B(0), N(300), B(0), N(250)}).number,
              185185.0);
    // N(-150) decodes to -1 decimals, which rounds to tens, so 1851.8517 becomes 1850, giving
    // 185000. With N(250), two decimals keep 1851.85, giving 185185.
    EXPECT_EQ(testengine::call(CRWConverteMOrigMEsp, {N(123456.78), N(200), B(0), N(300), B(0), N(-150)}).number,
              185000.0);
}

TEST_F(Report, VatConversionsRoundToVatDecimals) {
    // Going by the results below, EUR keeps two decimals for plain amounts and three for VAT,
    // while USD keeps one and none. Each VAT conversion must therefore part from its plain twin.
    InicializaMoedas("EUR", 1, 1.0, 2, 3, "USD", 0, 1.5, 1, 0);
    // Decoded, these are the amount 123.45678, the rate 0.7 and false.
    const std::vector<Arg> orig = {N(12345.678), N(70), B(0)};  // 123.45678 at rate 0.7
    EXPECT_EQ(testengine::call(CRWConverteIvaMOrigMTrb, orig).number, ConverteIvaMOrigMBase(123.45678, 0.7, 0) * 100);
    EXPECT_EQ(testengine::call(CRWConverteMOrigMTrb, orig).number, ConverteMOrigMBase(123.45678, 0.7, 0) * 100);
    EXPECT_NE(testengine::call(CRWConverteIvaMOrigMTrb, orig).number,
              testengine::call(CRWConverteMOrigMTrb, orig).number);                    // 176.367 against 176.37
    // N(10033) is 100.33, and 100.33 × 1.5 = 150.495. VAT rounding to no decimals gives 150 (15000
    // scaled), while plain rounding to one decimal gives 150.5 (15050 scaled).
    EXPECT_EQ(testengine::call(CRWConverteIvaMBaseMAlt, {N(10033)}).number, 15000.0);  // 150.495 -> 150
    EXPECT_EQ(testengine::call(CRWConverteMBaseMAlt, {N(10033)}).number, 15050.0);     // -> 150.5
}

/* Every conversion row: its report function, its proxy where there is one,
   the plain export, and the arguments. */
struct Path {
    // Used only to label failures.
    const char *name;
    // The engine-facing function, fed the args exactly as encoded.
    frame::ReportFn report;
    // Arguments in engine encoding: Numbers scaled by 100, Booleans as flags, and the decimals, if
    // present, as an encoded integer.
    std::vector<Arg> args;
    // The plain export, called with the decoded values through one of the P-macros.
    double (*plain)(const std::vector<double> &);
    // Null for MTrbMBase, which has no proxy; the comparison test skips the check then.
    double (*proxy)(const std::vector<double> &);
};

// Each macro wraps an export of a given arity as a lambda over a vector of doubles, so every row
// can be called alike. Flag and decimals positions are cast to int32_t, matching the export
// signatures.
#define P1(f) [](const std::vector<double> &a) { return f(a[0]); }
#define P3(f) [](const std::vector<double> &a) { return f(a[0], a[1], static_cast<int32_t>(a[2])); }
#define P4(f) \
    [](const std::vector<double> &a) { return f(a[0], a[1], static_cast<int32_t>(a[2]), static_cast<int32_t>(a[3])); }
#define P6(f)                                                                              \
    [](const std::vector<double> &a) {                                                     \
        return f(a[0], a[1], static_cast<int32_t>(a[2]), a[3], static_cast<int32_t>(a[4]), \
                 static_cast<int32_t>(a[5]));                                              \
    }

// The table is built once, on first call, and shared by reference. Every row converts the same
// amount, N(19559481.73), which decodes to 195594.8173.
const std::vector<Path> &paths() {
    // clang-format off
    static const std::vector<Path> p = {
        {"MOrigMTrb", CRWConverteMOrigMTrb, {N(19559481.73), N(70), B(1)}, P3(ConverteMOrigMTrb), P3(CRUFLPROXY_ConverteMOrigMTrb)},
        {"MOrigMBase", CRWConverteMOrigMBase, {N(19559481.73), N(70), B(1)}, P3(ConverteMOrigMBase), P3(CRUFLPROXY_ConverteMOrigMBase)},
        {"MBaseMTrb", CRWConverteMBaseMTrb, {N(19559481.73)}, P1(ConverteMBaseMTrb), P1(CRUFLPROXY_ConverteMBaseMTrb)},
        {"MTrbMBase", monlib::CRWConverteMTrbMBase, {N(19559481.73)}, P1(ConverteMTrbMBase), nullptr},
        {"MBaseMEsp", CRWConverteMBaseMEsp, {N(19559481.73), N(70), B(0), N(300)}, P4(ConverteMBaseMEsp), P4(CRUFLPROXY_ConverteMBaseMEsp)},
        {"MOrigMAlt", CRWConverteMOrigMAlt, {N(19559481.73), N(70), B(1)}, P3(ConverteMOrigMAlt), P3(CRUFLPROXY_ConverteMOrigMAlt)},
        {"MAltMBase", CRWConverteMAltMBase, {N(19559481.73)}, P1(ConverteMAltMBase), P1(CRUFLPROXY_ConverteMAltMBase)},
        {"MBaseMAlt", CRWConverteMBaseMAlt, {N(19559481.73)}, P1(ConverteMBaseMAlt), P1(CRUFLPROXY_ConverteMBaseMAlt)},
        {"IvaMOrigMTrb", CRWConverteIvaMOrigMTrb, {N(19559481.73), N(70), B(1)}, P3(ConverteIvaMOrigMTrb), P3(CRUFLPROXY_ConverteIvaMOrigMTrb)},
        {"IvaMBaseMTrb", CRWConverteIvaMBaseMTrb, {N(19559481.73)}, P1(ConverteIvaMBaseMTrb), P1(CRUFLPROXY_ConverteIvaMBaseMTrb)},
        {"IvaMBaseMAlt", CRWConverteIvaMBaseMAlt, {N(19559481.73)}, P1(ConverteIvaMBaseMAlt), P1(CRUFLPROXY_ConverteIvaMBaseMAlt)},
        {"MOrigMEsp", CRWConverteMOrigMEsp, {N(19559481.73), N(70), B(1), N(20048.2), B(0), N(400)}, P6(ConverteMOrigMEsp), P6(CRUFLPROXY_ConverteMOrigMEsp)},
        {"MBaseMTrbPrecUnit", CRWConverteMBaseMTrbPrecUnit, {N(19559481.73)}, P1(ConverteMBaseMTrbPrecUnit), P1(CRUFLPROXY_ConverteMBaseMTrbPrecUnit)},
    };
    // clang-format on
    return p;
}

/* The arguments as the report function decodes them. */
std::vector<double> decoded(const std::vector<Arg> &args) {
    std::vector<double> out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Arg &a = args[i];
        // Only MBaseMEsp (four arguments) and MOrigMEsp (six) reach this size. Rows with three
        // arguments end in a Boolean, which the first branch takes anyway.
        const bool decimals = args.size() >= 4 && i == args.size() - 1;  // ArredMEsp, always last
        if (a.kind == Type::Boolean) {
            out.push_back(a.flag);
        } else if (decimals) {
            // The decimals go through the same integer decoding and low-16-bit cut as in the
            // report function. N(300) becomes 3, and N(400) becomes 4.
            out.push_back(frame::low16(frame::decode_integer(a.number)));
        } else {
            // Undoes the engine's scale of 100.
            out.push_back(a.number / 100.0);
        }
    }
    return out;
}

// Runs every row under both values of the setup's second argument and both working currencies,
// four setups in all. Each setup is made afresh before switching the view.
TEST_F(Report, ReportProxyAndPlainGiveTheSameBits) {
    for (const int32_t uem : {0, 1})
        for (const int32_t working : {0, 1}) {
            InicializaMoedasExt("EUR", uem, 1936.27, 2, 1, "USD", 0, 200.482, 0, 3, 4, 5);
            SetMoedaVisualizacao(working);
            for (const Path &p : paths()) {
                const auto args = decoded(p.args);
                const double plain = p.plain(args);
                const auto r = testengine::call(p.report, p.args);
                EXPECT_EQ(r.error, 0) << p.name;
                // The report result must equal plain × 100 bit for bit, not merely compare equal,
                // so even a sign-of-zero difference fails.
                EXPECT_EQ(bits(r.number), bits(plain * 100.0)) << p.name << " uem=" << uem << " w=" << working;
                if (p.proxy) {
                    // The proxy takes and returns unscaled values, so it is compared with plain
                    // directly.
                    EXPECT_EQ(bits(p.proxy(args)), bits(plain)) << p.name;
                }
            }
        }
}

TEST_F(Report, EveryMissingParameterReturnsSixUntouched) {
    InicializaMoedas("EUR", 1, 1.0, 2, 2, "USD", 0, 2.0, 2, 2);
    for (const Path &p : paths())
        for (std::size_t missing = 0; missing < p.args.size(); ++missing) {
            // Every prefix, down to the empty list, must be refused with error 6 and no result
            // written.
            const std::vector<Arg> shorter(p.args.begin(), p.args.begin() + missing);
            const auto r = testengine::call(p.report, shorter);
            EXPECT_EQ(r.error, 6) << p.name << " without parameter " << missing + 1;
            EXPECT_TRUE(r.untouched) << p.name << " without parameter " << missing + 1;
        }
}

TEST_F(Report, BooleansMustBePresentThoughTheyChangeNothing) {
    InicializaMoedas("EUR", 1, 1.0, 2, 2, "USD", 0, 2.0, 2, 2);
    const auto with_false = testengine::call(CRWConverteMOrigMAlt, {N(10000), N(400), B(0)});
    // B(-1) is the engine's usual true; the result must not move from 5000 (50.00).
    const auto with_true = testengine::call(CRWConverteMOrigMAlt, {N(10000), N(400), B(-1)});
    EXPECT_EQ(with_false.number, 5000.0);
    EXPECT_EQ(with_true.number, 5000.0);
    const auto without = testengine::call(CRWConverteMOrigMAlt, {N(10000), N(400)});
    EXPECT_EQ(without.error, 6);
    // A Number in a Boolean's place is read as the Boolean's 16 bits, and
    // still changes nothing.
    EXPECT_EQ(testengine::call(CRWConverteMOrigMAlt, {N(10000), N(400), N(12345.0)}).number, 5000.0);
}

struct TextRow {
    frame::ReportFn fn;
    // Expected text before any setup, that is, with moedas freshly cleared.
    const char *before_setup;
    // Expected text after setup, while the base currency is the working one.
    const char *base_working;
    // Expected text after one TrocaMoedaVisualizacao, which makes the alternative the working
    // currency.
    const char *alt_working;
};

TEST_F(Report, Names) {
    const TextRow rows[] = {
        {CRWNomeMoedaTrb, " ", "Valores em EUR", "Valores em Escudos \xEA"},
        {CRWNomeMoedaTrbSimples, "", "EUR", "Escudos \xEA"},
        {CRWNomeMoedaBase, "", "EUR", "EUR"},
        {monlib::CRWNomeMoedaAlt, "", "Escudos \xEA", "Escudos \xEA"},
    };
    for (const auto &row : rows) {
        // Cleared per row, because the previous row left the view switched to the alternative.
        moedas = {};
        auto r = testengine::call(row.fn, {}, true);
        EXPECT_EQ(r.error, 0);
        // Before setup, CRWNomeMoedaTrb gives a lone space: an empty caption and an empty name
        // still joined by the separator.
        EXPECT_EQ(r.text, row.before_setup);
        InicializaMoedas("EUR", 1, 1, 2, 2, "Escudos \xEA", 0, 200.482, 0, 0);
        EXPECT_EQ(testengine::call(row.fn, {}, true).text, row.base_working);
        // Toggles the working currency, which only the Trb rows follow; Base and Alt give the same
        // text either way.
        TrocaMoedaVisualizacao();
        EXPECT_EQ(testengine::call(row.fn, {}, true).text, row.alt_working);
    }
}

TEST_F(Report, CaptionWithAnEmptyOrLongText) {
    InicializaMoedasExt2("EUR", 1, 1, 2, 2, "USD", 0, 2, 2, 2, 0, 0, "");
    // An empty caption still keeps the single separating space before the name.
    EXPECT_EQ(testengine::call(CRWNomeMoedaTrb, {}, true).text, " EUR");
    const char *longo = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    InicializaMoedasExt2(longo, 1, 1, 2, 2, "USD", 0, 2, 2, 2, 0, 0, longo);
    // The 26-letter name and caption are each cut to their first 19 letters and then joined with
    // one space.
    EXPECT_EQ(testengine::call(CRWNomeMoedaTrb, {}, true).text, "ABCDEFGHIJKLMNOPQRS ABCDEFGHIJKLMNOPQRS");
}

TEST_F(Report, Decimals) {
    const struct {
        frame::ReportFn fn;
        double base_working, alt_working;
    } rows[] = {
        {monlib::CRWCasasDecimaisMBase, 200.0, 200.0},  {monlib::CRWCasasDecimaisMTrab, 200.0, -100.0},
        {monlib::CRWCasasDecimaisMAlt, -100.0, -100.0}, {CRWCasasDecimaisPrecUnitMBase, 400.0, 400.0},
        {CRWCasasDecimaisPrecUnitMTrab, 400.0, -300.0},  // signed, unlike the plain export
        {CRWCasasDecimaisPrecUnitMAlt, -300.0, -300.0},
    };
    for (const auto &row : rows) {
        moedas = {};
        auto r = testengine::call(row.fn, {});
        EXPECT_EQ(r.error, 0);
        // Before setup the result is +0.0 by its bits, not -0.0.
        EXPECT_EQ(bits(r.number), bits(0.0));
        InicializaMoedasExt("EUR", 1, 1, 2, 7, "USD", 0, 2, -1, 9, 4, -3);
        EXPECT_EQ(testengine::call(row.fn, {}).number, row.base_working);
        // The value 2 selects the alternative as the working currency here, as 1 does elsewhere.
        SetMoedaVisualizacao(2);
        EXPECT_EQ(testengine::call(row.fn, {}).number, row.alt_working);
    }
}

TEST_F(Report, SwitchChangesTheVeryNextResult) {
    InicializaMoedas("EUR", 1, 1.0, 2, 2, "PTE", 0, 200.482, 0, 0);
    EXPECT_EQ(testengine::call(CRWConverteMBaseMTrb, {N(250)}).number, 250.0);
    EXPECT_EQ(testengine::call(CRWNomeMoedaTrbSimples, {}, true).text, "EUR");
    EXPECT_EQ(testengine::call(monlib::CRWCasasDecimaisMTrab, {}).number, 200.0);
    TrocaMoedaVisualizacao();
    // After the toggle, 2.50 is converted at 200.482 with no decimals: 501.205 rounds to 501, or
    // 50100 scaled. This shows no earlier result was cached.
    EXPECT_EQ(testengine::call(CRWConverteMBaseMTrb, {N(250)}).number, 50100.0);
    EXPECT_EQ(testengine::call(CRWNomeMoedaTrbSimples, {}, true).text, "PTE");
    EXPECT_EQ(testengine::call(monlib::CRWCasasDecimaisMTrab, {}).number, 0.0);
    // The proxy reads the same global view and so gives 501 unscaled.
    EXPECT_EQ(CRUFLPROXY_ConverteMBaseMTrb(2.5), 501.0);
    // Switching back to 0 takes effect on the very next proxy call.
    SetMoedaVisualizacao(0);
    EXPECT_EQ(CRUFLPROXY_ConverteMBaseMTrb(2.5), 2.5);
}

/* A caller's buffer with a sentinel behind the room it promises. */
struct Buffer {
    // Filled with the 0x5A sentinel before the text goes in, so stray writes past the string can
    // be seen.
    char bytes[64];
    explicit Buffer(const char *text) {
        std::memset(bytes, 0x5A, sizeof bytes);
        // Copies the terminator too. The text must be shorter than 64 bytes.
        std::memcpy(bytes, text, std::strlen(text) + 1);
    }
    // Reads only up to the first NUL, so a missing terminator would run into the sentinels.
    std::string text() const { return bytes; }
    // True when every byte from i to the end still holds the sentinel.
    bool untouched_from(std::size_t i) const {
        for (; i < sizeof bytes; ++i)
            if (bytes[i] != 0x5A) return false;
        return true;
    }
};

// The Base, Alt and TrbSimples proxies append the name to whatever string the buffer already holds
// ("x" becomes "xEUR"). The Trb proxy discards the old text and writes caption, space and name.
TEST_F(Report, NameProxiesAppendAndTheCaptionStartsAfresh) {
    InicializaMoedas("EUR", 1, 1, 2, 2, "Escudos \xEA", 0, 200.482, 0, 0);
    const struct {
        char *(UFAPI *fn)(char *);
        const char *before;
        const char *base_working, *alt_working;
    } rows[] = {
        {CRUFLPROXY_NomeMoedaBase, "Valores em", "Valores emEUR", "Valores emEUR"},
        {CRUFLPROXY_NomeMoedaBase, "", "EUR", "EUR"},
        {CRUFLPROXY_NomeMoedaAlt, "Total ", "Total Escudos \xEA", "Total Escudos \xEA"},
        {CRUFLPROXY_NomeMoedaTrbSimples, "x", "xEUR", "xEscudos \xEA"},
        {CRUFLPROXY_NomeMoedaTrb, "anything at all", "Valores em EUR", "Valores em Escudos \xEA"},
        {CRUFLPROXY_NomeMoedaTrb, "", "Valores em EUR", "Valores em Escudos \xEA"},
    };
    for (const auto &row : rows)
        for (const int32_t working : {0, 1}) {
            SetMoedaVisualizacao(working);
            Buffer b(row.before);
            const std::size_t old_end = std::strlen(row.before) + 1;
            // Each proxy returns the same pointer it was given.
            EXPECT_EQ(row.fn(b.bytes), b.bytes);
            const std::string expected = working ? row.alt_working : row.base_working;
            EXPECT_EQ(b.text(), expected);
            // No byte may change past the end of either the old or the new string, whichever
            // reaches farther. For "anything at all", that is the old end.
            EXPECT_TRUE(b.untouched_from(std::max(old_end, expected.size() + 1))) << expected;
        }
}

TEST_F(Report, NameProxiesAcceptNoBuffer) {
    InicializaMoedas("EUR", 1, 1, 2, 2, "USD", 0, 2, 2, 2);
    // Given a null buffer, each name proxy returns null.
    EXPECT_EQ(CRUFLPROXY_NomeMoedaAlt(nullptr), nullptr);
    EXPECT_EQ(CRUFLPROXY_NomeMoedaBase(nullptr), nullptr);
    EXPECT_EQ(CRUFLPROXY_NomeMoedaTrb(nullptr), nullptr);
    EXPECT_EQ(CRUFLPROXY_NomeMoedaTrbSimples(nullptr), nullptr);
}

/* ---- the built library, loaded as the engine and the host load it ---- */

TEST(MonlibLibrary, BeforeAnySetUp) {
    // Works on a fresh copy of the library file, so this image starts with no currencies set up.
    Library lib(testfiles::fresh_copy(MONLIB_PATH, "fresh"));
    using Conv1 = double(UFAPI *)(double);
    using Conv3 = double(UFAPI *)(double, double, int32_t);
    using Conv6 = double(UFAPI *)(double, double, int32_t, double, int32_t, int32_t);
    using Int = int32_t(UFAPI *)(void);
    EXPECT_EQ(lib.function<Int>("CasasDecimaisPrecUnitMTrab")(), 0);
    for (const char *name : {"ConverteMBaseMAlt", "ConverteMBaseMTrb", "ConverteMTrbMBase", "ConverteIvaMAltMTrb"})
        EXPECT_EQ(std::bit_cast<uint64_t>(lib.function<Conv1>(name)(123.45)), 0u) << name;
    for (const char *name : {"ConverteMOrigMBase", "ConverteMOrigMTrb", "ConverteIvaMOrigMAlt"})
        EXPECT_EQ(std::bit_cast<uint64_t>(lib.function<Conv3>(name)(123.45, 2.0, 1)), 0u) << name;
    // ConverteMOrigMEsp is handed both rates and its decimals, and it still yields 50 with nothing
    // set up.
    EXPECT_EQ(lib.function<Conv6>("ConverteMOrigMEsp")(100, 2, 1, 4, 1, 2), 50.0);

    // The report side without setup matches the in-process Names test: a lone space for the
    // caption form, empty text for the bare names.
    EXPECT_EQ(lib.call("CRWNomeMoedaTrb", {}).text, " ");
    EXPECT_EQ(lib.call("CRWNomeMoedaTrbSimples", {}).text, "");
    EXPECT_EQ(lib.call("CRWNomeMoedaBase", {}).text, "");
    EXPECT_EQ(lib.call("CRWCasasDecimaisMTrab", {}).number, 0.0);
    EXPECT_EQ(lib.call("CRWConverteMOrigMTrb", {N(10000), N(200), B(1)}).number, 0.0);
}

TEST(MonlibLibrary, HostSetUpThenReportAndProxy) {
    Library lib(MONLIB_PATH);
    using Setup = char *(UFAPI *)(const char *, int32_t, double, int32_t, int32_t, const char *, int32_t, double,
                                  int32_t, int32_t, int32_t, int32_t, const char *);
    using Conv3 = double(UFAPI *)(double, double, int32_t);
    using Troca = int32_t(UFAPI *)(void);
    char *texto =
        lib.function<Setup>("InicializaMoedasExt2")("EUR", 1, 4.0, 2, 2, "USD", 0, 1.1, 2, 2, 0, 0, "Montantes em");
    EXPECT_STREQ(texto, "Montantes em");
    EXPECT_EQ(lib.call("CRWNomeMoedaTrb", {}).text, "Montantes em EUR");

    const auto r = lib.call("CRWConverteMOrigMTrb", {N(10000), N(200), B(0)});
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.number, 20000.0);
    // In-process the three paths agree: the report gives 20000 scaled, and the proxy and plain
    // export both give 200.
    EXPECT_EQ(lib.function<Conv3>("CRUFLPROXY_ConverteMOrigMTrb")(100, 2, 0), 200.0);
    EXPECT_EQ(lib.function<Conv3>("ConverteMOrigMTrb")(100, 2, 0), 200.0);

    // Returns the new view, 1 for the alternative; the second call below turns it back to 0.
    EXPECT_EQ(lib.function<Troca>("TrocaMoedaVisualizacao")(), 1);
    const double plain = lib.function<Conv3>("ConverteMOrigMTrb")(100, 2, 0);  // 100 / 2 * 1.1
    EXPECT_EQ(plain, 55.0);
    EXPECT_EQ(lib.function<Conv3>("CRUFLPROXY_ConverteMOrigMTrb")(100, 2, 0), plain);
    // After the toggle all three paths still agree, with the report at plain × 100.
    EXPECT_EQ(lib.call("CRWConverteMOrigMTrb", {N(10000), N(200), B(0)}).number, plain * 100.0);
    EXPECT_EQ(lib.call("CRWNomeMoedaTrb", {}).text, "Montantes em USD");
    EXPECT_EQ(lib.function<Troca>("TrocaMoedaVisualizacao")(), 0);
}

}  // namespace
