/* The built library, loaded and read as the report engine, the host
   application and the proxy layer do. */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/engine.h"
#include "tests/support/files.h"

namespace {

using testengine::B;
using testengine::Library;
using testengine::N;

// Holds what the library reports for one report function (its definition, template and example
// texts) and whether that function can also be found by name.
struct ExpectedRow {
    const char *definition, *templ, *example;
    bool exported;
};

// Kept in the library's row order, and the trailing numbers are the 1-based positions that
// failures print. The texts are compared byte for byte, so each space and tab must stay as
// written.
const ExpectedRow kRows[] = {
    {"Number CRWConverteMOrigMTrb ( Number, Number, Boolean )",
     "CRWConverteMOrigMTrb( !, , )", "\tCRWConverteMOrigMTrb ( Valor, Cambio, MoedaUEM )", true},  // 1
    {"Number CRWConverteMOrigMBase ( Number, Number, Boolean )",
     "CRWConverteMOrigMBase( !, , )", "\tCRWConverteMOrigMBase ( Valor, Cambio, MoedaUEM )", true},  // 2
    {"Number CRWConverteMBaseMTrb ( Number )",
     "CRWConverteMBaseMTrb( ! )", "\tCRWConverteMBaseMTrb  ( Valor )", true},  // 3
    {"Number CRWConverteMTrbMBase ( Number )",
     "CRWConverteMTrbMBase( ! )", "\tCRWConverteMTrbMBase  ( Valor )", false},  // 4
    {"Number CRWConverteMBaseMEsp ( Number, Number, Boolean, Number )",
     "CRWConverteMBaseMEsp( !, , , )", "\tCRWConverteMBaseMEsp  ( Valor, Cambio, MoedaUEM, ArredMEsp )", true},  // 5
    {"Number CRWConverteMOrigMAlt ( Number, Number, Boolean)",
     "CRWConverteMOrigMAlt( !, , )", "\tCRWConverteMOrigMAlt  ( Valor, Cambio, MoedaUEM )", true},  // 6
    {"Number CRWConverteMAltMBase ( Number )",
     "CRWConverteMAltMBase( ! )", "\tCRWConverteMAltMBase  ( Valor )", true},  // 7
    {"Number CRWConverteMBaseMAlt ( Number )",
     "CRWConverteMBaseMAlt( ! )", "\tCRWConverteMBaseMAlt  ( Valor )", true},  // 8
    {"Number CRWConverteIvaMOrigMTrb ( Number, Number, Boolean )",
     "CRWConverteIvaMOrigMTrb( !, , )", "\tCRWConverteIvaMOrigMTrb ( Valor, Cambio, MoedaUEM )", true},  // 9
    {"Number CRWConverteIvaMBaseMTrb ( Number )",
     "CRWConverteIvaMBaseMTrb( ! )", "\tCRWConverteIvaMBaseMTrb ( Valor )", true},  // 10
    {"Number CRWConverteIvaMBaseMAlt ( Number )",
     "CRWConverteIvaMBaseMAlt( ! )", "\tCRWConverteIvaMBaseMAlt  ( Valor )", true},  // 11
    {"Number CRWConverteMOrigMEsp ( Number, Number, Boolean, Number, Boolean, Number )",
     "CRWConverteMOrigMEsp( !, , , , , , )", "\tCRWConverteMOrigMEsp ( Valor, CmbMOrig, MOrigUEM, CmbMEsp, MEspUEM, ArredMEsp )", true},  // 12
    {"String CRWNomeMoedaTrb ()",
     "CRWNomeMoedaTrb()", "\tCRWNomeMoedaTrb ()", true},  // 13
    {"String CRWNomeMoedaTrbSimples ()",
     "CRWNomeMoedaTrbSimples()", "\tCRWNomeMoedaTrbSimples ()", true},  // 14
    {"String CRWNomeMoedaBase ()",
     "CRWNomeMoedaBase()", "\tCRWNomeMoedaBase ()", true},  // 15
    {"String CRWNomeMoedaAlt ()",
     "CRWNomeMoedaAlt()", "\tCRWNomeMoedaAlt ()", false},  // 16
    {"Number CRWCasasDecimaisMBase ()",
     "CRWCasasDecimaisMBase()", "\tCRWCasasDecimaisMBase ()", false},  // 17
    {"Number CRWCasasDecimaisMTrab ()",
     "CRWCasasDecimaisMTrab()", "\tCRWCasasDecimaisMTrab ()", false},  // 18
    {"Number CRWCasasDecimaisMAlt ()",
     "CRWCasasDecimaisMAlt()", "\tCRWCasasDecimaisMAlt ()", false},  // 19
    {"Number CRWCasasDecimaisPrecUnitMBase ()",
     "CRWCasasDecimaisPrecUnitMBase()", "\tCRWCasasDecimaisPrecUnitMBase ()", true},  // 20
    {"Number CRWCasasDecimaisPrecUnitMTrab ()",
     "CRWCasasDecimaisPrecUnitMTrab()", "\tCRWCasasDecimaisPrecUnitMTrab ()", true},  // 21
    {"Number CRWCasasDecimaisPrecUnitMAlt ()",
     "CRWCasasDecimaisPrecUnitMAlt()", "\tCRWCasasDecimaisPrecUnitMAlt ()", true},  // 22
    {"Number CRWConverteMBaseMTrbPrecUnit  (Number)",
     "CRWConverteMBaseMTrbPrecUnit( ! )", "\tCRWConverteMBaseMTrbPrecUnit( Valor )", true},  // 23
};

TEST(MonlibLibrary, RowsByteForByte) {
    Library lib(MONLIB_PATH);
    const auto rows = lib.rows();
    // A row added or dropped fails here before any text is compared.
    ASSERT_EQ(rows.size(), std::size(kRows));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Failures carry the 1-based row number, matching the numbers on the table rows.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(rows[i].definition, kRows[i].definition);
        EXPECT_EQ(rows[i].templ, kRows[i].templ);
        EXPECT_EQ(rows[i].example, kRows[i].example);
    }
}

TEST(MonlibLibrary, EighteenReportFunctionsExportedByName) {
    Library lib(MONLIB_PATH);
    const auto rows = lib.rows();
    ASSERT_EQ(rows.size(), std::size(kRows));
    int exported = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string name = rows[i].name;
        void *symbol = lib.symbol(name.c_str());
        // Rows flagged exported must resolve by name to the same function pointer the row carries,
        // and the other rows must not resolve at all.
        if (kRows[i].exported) {
            ++exported;
            EXPECT_EQ(symbol, reinterpret_cast<void *>(rows[i].function)) << name;
        } else {
            EXPECT_EQ(symbol, nullptr) << name;
        }
    }
    // Five of the 23 rows are flagged false, leaving 18.
    EXPECT_EQ(exported, 18);
}

TEST(MonlibLibrary, BeforeAnySetUp) {
    // The library is loaded from a copy under another file name, so this instance starts from the
    // load-time settings whatever earlier tests set.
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
    // This function takes both rates from the caller, so it converts even now: 100 * 2 / 4 = 50.
    EXPECT_EQ(lib.function<Conv6>("ConverteMOrigMEsp")(100, 2, 1, 4, 1, 2), 50.0);

    // An empty caption and an empty name are joined by a space, while the simple form gives an
    // empty text.
    EXPECT_EQ(lib.call("CRWNomeMoedaTrb", {}).text, " ");
    EXPECT_EQ(lib.call("CRWNomeMoedaTrbSimples", {}).text, "");
    EXPECT_EQ(lib.call("CRWNomeMoedaBase", {}).text, "");
    EXPECT_EQ(lib.call("CRWCasasDecimaisMTrab", {}).number, 0.0);
    // The report form also gives 0 while the record's rates are zero.
    EXPECT_EQ(lib.call("CRWConverteMOrigMTrb", {N(10000), N(200), B(1)}).number, 0.0);
}

TEST(MonlibLibrary, HostSetUpThenReportAndProxy) {
    Library lib(MONLIB_PATH);
    using Setup = char *(UFAPI *)(const char *, int32_t, double, int32_t, int32_t, const char *, int32_t, double,
                                        int32_t, int32_t, int32_t, int32_t, const char *);
    using Conv3 = double(UFAPI *)(double, double, int32_t);
    using Troca = int32_t(UFAPI *)(void);
    // Sets base EUR with UEM flag 1 and rate 4.0, and alternative USD with rate 1.1; the working
    // currency goes back to the base.
    char *texto = lib.function<Setup>("InicializaMoedasExt2")("EUR", 1, 4.0, 2, 2, "USD", 0, 1.1, 2, 2, 0, 0,
                                                              "Montantes em");
    EXPECT_STREQ(texto, "Montantes em");
    // The caption from the set-up is followed by a space and the working currency's name.
    EXPECT_EQ(lib.call("CRWNomeMoedaTrb", {}).text, "Montantes em EUR");

    const auto r = lib.call("CRWConverteMOrigMTrb", {N(10000), N(200), B(0)});
    EXPECT_EQ(r.error, 0);
    // With the base working, 10000 at rate 200 gives 20000, which is 100 times the plain answer
    // for 100 at rate 2: 100 / 2 * 4 = 200.
    EXPECT_EQ(r.number, 20000.0);
    EXPECT_EQ(lib.function<Conv3>("CRUFLPROXY_ConverteMOrigMTrb")(100, 2, 0), 200.0);
    // The proxy export and the plain export agree on the same figures.
    EXPECT_EQ(lib.function<Conv3>("ConverteMOrigMTrb")(100, 2, 0), 200.0);

    // Switching from the base returns 1, the new working currency.
    EXPECT_EQ(lib.function<Troca>("TrocaMoedaVisualizacao")(), 1);
    const double plain = lib.function<Conv3>("ConverteMOrigMTrb")(100, 2, 0);  // 100 / 2 * 1.1
    EXPECT_EQ(plain, 55.0);
    EXPECT_EQ(lib.function<Conv3>("CRUFLPROXY_ConverteMOrigMTrb")(100, 2, 0), plain);
    // After the switch, the report answer keeps the same factor of 100 over the plain one.
    EXPECT_EQ(lib.call("CRWConverteMOrigMTrb", {N(10000), N(200), B(0)}).number, plain * 100.0);
    EXPECT_EQ(lib.call("CRWNomeMoedaTrb", {}).text, "Montantes em USD");
    // Switching back returns 0 and leaves the base working again.
    EXPECT_EQ(lib.function<Troca>("TrocaMoedaVisualizacao")(), 0);
}

}  // namespace
