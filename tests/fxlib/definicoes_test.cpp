/* The divisa settings through the host application's plain exports, on the
   process-wide record of the objects linked into this test. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fxlib/definicoes.h"
#include "fxlib.h"
#include "fxlib_report.h"

namespace {

// Every export here reads and writes the one process-wide `fxlib::divisas`, so the fixture zeroes
// it before and after each test; otherwise names, switches or decimals left by one test would
// change another's results.
class Definicoes : public ::testing::Test {
protected:
    void SetUp() override { fxlib::divisas = {}; }
    void TearDown() override { fxlib::divisas = {}; }

    /* Decimals all distinct: kind 0 base 2 / alt 3, kind 1 base 1 / alt 0,
       kind 2 base 4 / alt 5. */
    static void inicializa(const char *base = "EUR", const char *alt = "USD", const char *extra = "extra",
                           int32_t multiplica = 1) {
        // The integer arguments map as follows: base decimals for kinds 0 and 1, alternative
        // decimals for kinds 0 and 1, then argument 9 sets both the base unit-price decimals and
        // `CasasOutras`, and argument 10 sets the alternative unit-price decimals. The last
        // argument is the rate convention switch.
        EXPECT_EQ(InicializaDivisas(base, 1.0, 2, 1, alt, 1.1, 3, 0, 4, 5, extra, multiplica), 0);
    }
    static const fxlib::Divisas &d() { return fxlib::divisas; }
};

// A zeroed record answers 0 for every currency flag and kind, including kinds outside 0 to 2.
TEST_F(Definicoes, ZeroRecordHasNoDecimals) {
    for (int32_t alt : {0, 1})
        for (int32_t tipo : {0, 1, 2, 3, -1}) EXPECT_EQ(NumCasasDecimais(alt, tipo), 0);
    EXPECT_EQ(CasasDecimaisPrecUnitMTrab(), 0);
}

TEST_F(Definicoes, InicializaDivisasFillsTheWholeRecord) {
    // These switches are set beforehand so the check proves `InicializaDivisas` resets them:
    // historic mode becomes 1, and the working and stock currencies go back to base (0).
    fxlib::divisas.CambioHistorico = 0;
    fxlib::divisas.DivisaVisualizacao = 1;
    fxlib::divisas.MStkAlt = 1;
    EXPECT_EQ(InicializaDivisas("EUR", 1.5, 2, 1, "USD", 0.75, 3, 0, 4, 5, "extra", 7), 0);
    const fxlib::Divisas &v = d();
    EXPECT_EQ((std::vector<std::string>{v.NomeMBase, v.NomeMAlt, v.TextoExtra}),
              (std::vector<std::string>{"EUR", "USD", "extra"}));
    EXPECT_EQ((std::vector<double>{v.CambioMBaseAct, v.CambioMAltAct}), (std::vector<double>{1.5, 0.75}));
    // Base and alternative decimals of kinds 0, 1, 2; other kinds; the switches.
    EXPECT_EQ((std::vector<int>{v.CasasMBase, v.CasasMBase1, v.CasasPrecUnitMBase, v.CasasMAlt, v.CasasMAlt1,
                                v.CasasPrecUnitMAlt, v.CasasOutras, v.CambioMultiplica, v.CambioHistorico,
                                v.DivisaVisualizacao, v.MStkAlt}),
              (std::vector<int>{2, 1, 4, 3, 0, 5, 4, 7, 1, 0, 0}));
}

// Only the low 16 bits of each integer are kept and read as signed. For example, 65536+2 gives 2,
// 0x7FFFF and 65535 both give -1, 131072+4 gives 4, and 65536 as the convention switch gives 0.
TEST_F(Definicoes, IntegerArgumentsKeepTheirLowSixteenBits) {
    EXPECT_EQ(InicializaDivisas("A", 1, 65536 + 2, -1, "B", 1, 0x7FFFF, 65535, 131072 + 4, 5, "", 65536), 0);
    EXPECT_EQ(d().CasasMBase, 2);
    EXPECT_EQ(d().CasasMBase1, -1);
    EXPECT_EQ(d().CasasMAlt, -1);
    EXPECT_EQ(d().CasasMAlt1, -1);
    EXPECT_EQ(d().CasasPrecUnitMBase, 4);
    EXPECT_EQ(d().CasasOutras, 4);
    EXPECT_EQ(d().CambioMultiplica, 0);
}

// The currency flag and the kind are both cut to 16 bits before use. Flag 65536 therefore picks
// the base currency, and kind 65535 becomes -1, which falls to `CasasOutras`.
TEST_F(Definicoes, NumCasasDecimaisByCurrencyAndKind) {
    inicializa();
    const struct {
        int32_t alt, tipo;
        int16_t casas;
    } casos[] = {
        {0, 0, 2},         {0, 1, 1},     {0, 2, 4}, {1, 0, 3},
        {1, 1, 0},         {1, 2, 5},     {2, 0, 3},  // any nonzero flag is the alternative currency
        {65536, 0, 2},                                // whose low 16 bits are 0
        {0, 65536 + 1, 1},                            // the kind by its low 16 bits
        {0, 3, 4},         {1, 3, 4},                 // other kinds: CasasOutras, set from argument 9
        {1, -1, 4},        {0, 65535, 4},
    };
    for (const auto &c : casos) EXPECT_EQ(NumCasasDecimais(c.alt, c.tipo), c.casas) << c.alt << " " << c.tipo;

    // `InicializaDivisasStk` stores the low 16 bits of the flag in `MStkAlt` and of the decimals
    // in `CasasOutras`, and returns the stored decimals. It affects only kinds other than 0 to 2.
    EXPECT_EQ(InicializaDivisasStk(1, 65536 + 9), 9);
    EXPECT_EQ(d().MStkAlt, 1);
    EXPECT_EQ(NumCasasDecimais(0, 3), 9);
    EXPECT_EQ(NumCasasDecimais(1, -1), 9);
    EXPECT_EQ(NumCasasDecimais(0, 2), 4);  // kind 2 keeps its own
}

// Order matters: a later `InicializaDivisas` clears `MStkAlt` and restores `CasasOutras` from its
// own argument, so `InicializaDivisasStk` must come after it.
TEST_F(Definicoes, ANewInicializaDivisasUndoesInicializaDivisasStk) {
    inicializa();
    InicializaDivisasStk(1, 8);
    inicializa();
    EXPECT_EQ(d().MStkAlt, 0);
    EXPECT_EQ(d().CasasOutras, 4);
    EXPECT_EQ(NumCasasDecimais(1, 7), 4);
}

TEST_F(Definicoes, InicializaDivisasStkStoresTheLowSixteenBits) {
    inicializa();
    EXPECT_EQ(InicializaDivisasStk(65536, -3), -3);
    EXPECT_EQ(d().MStkAlt, 0);
    EXPECT_EQ(d().CasasOutras, -3);
}

// Any nonzero working flag counts as alternative, so 5 gives the alternative unit-price decimals
// (5). Toggling turns any nonzero value into 0 and 0 into 1.
TEST_F(Definicoes, WorkingCurrencySwitches) {
    inicializa();
    EXPECT_EQ(SetDivisaVisualizacao(5), 5);
    EXPECT_EQ(CasasDecimaisPrecUnitMTrab(), 5);
    EXPECT_EQ(TrocaDivisaVisualizacao(), 0);
    EXPECT_EQ(CasasDecimaisPrecUnitMTrab(), 4);
    EXPECT_EQ(TrocaDivisaVisualizacao(), 1);
    EXPECT_EQ(d().DivisaVisualizacao, 1);
    EXPECT_EQ(SetDivisaVisualizacao(65536 + 2), 2);
    EXPECT_EQ(SetDivisaVisualizacao(65536), 0);
    EXPECT_EQ(CasasDecimaisPrecUnitMTrab(), 4);
}

TEST_F(Definicoes, HistoricRateSwitch) {
    inicializa();
    // 65536 keeps only zero low bits, so it switches to current-rate mode. Negative values are
    // stored as they are.
    EXPECT_EQ(SetCambioHistorico(65536), 0);
    EXPECT_EQ(d().CambioHistorico, 0);
    // Current-rate mode leaves the names, rates and decimals in place.
    EXPECT_STREQ(d().NomeMBase, "EUR");
    EXPECT_EQ(d().CambioMAltAct, 1.1);
    EXPECT_EQ(NumCasasDecimais(1, 0), 3);
    EXPECT_EQ(SetCambioHistorico(-2), -2);
    EXPECT_EQ(d().CambioHistorico, -2);
}

TEST_F(Definicoes, UnitPriceDecimals) {
    inicializa();
    const auto base_alt_trab = [] {
        return std::vector<int>{CasasDecimaisPrecUnitMBase(), CasasDecimaisPrecUnitMAlt(),
                                CasasDecimaisPrecUnitMTrab()};
    };
    EXPECT_EQ(base_alt_trab(), (std::vector<int>{4, 5, 4}));
    SetDivisaVisualizacao(1);
    EXPECT_EQ(base_alt_trab(), (std::vector<int>{4, 5, 5}));
}

// The kind 65536 reduces to 0, giving base 2 decimals and 1.23. The kinds -1 and 65535 reach
// `CasasOutras`, which is 3 here, giving 1.235. `TransfMOrigMEsp` uses its last argument as the
// decimals themselves: 65534 becomes -2 and rounds to hundreds.
TEST_F(Definicoes, ConversionsTakeTheLowSixteenBitsOfTheirDecimals) {
    inicializa();  // kind 0: base 2 decimals; other kinds: 4
    InicializaDivisasStk(0, 3);
    EXPECT_EQ(TransfMOrigMBase(1.23456, 1, 1, 65536), 1.23);
    EXPECT_EQ(TransfMOrigMBase(1.23456, 1, 1, -1), 1.235);
    EXPECT_EQ(TransfMOrigMBase(1.23456, 1, 1, 65535), 1.235);
    EXPECT_EQ(TransfMOrigMEsp(1234.5, 1, 1, -1), 1230.0);
    EXPECT_EQ(TransfMOrigMEsp(1234.5, 1, 1, 65536 - 2), 1200.0);
    EXPECT_EQ(TransfMOrigMEsp(1234.5, 1, 1, 65536), 1235.0);
}

/* Texts longer than their 32-byte fields are cut to 31 characters; a null
   text is taken as empty. */
TEST_F(Definicoes, LongTextsAreCutToThirtyOneCharacters) {
    const std::string longo(40, 'x'), exacto(31, 'y');
    // Filling every byte with 0x55 makes any byte the export fails to overwrite show up in the
    // name fields.
    std::memset(&fxlib::divisas, 0x55, sizeof fxlib::divisas);
    inicializa(longo.c_str(), exacto.c_str(), longo.c_str());
    EXPECT_EQ(std::string(d().NomeMBase), std::string(31, 'x'));
    EXPECT_EQ(std::string(d().NomeMAlt), exacto);
    EXPECT_EQ(std::string(d().TextoExtra), std::string(31, 'x'));
    // The field ends in zeros, not in what it held before.
    for (std::size_t i = 31; i < fxlib::kNomeSize; ++i) EXPECT_EQ(d().NomeMAlt[i], 0);
    // The fields beside the names are intact.
    EXPECT_EQ(d().CambioMBaseAct, 1.0);
    EXPECT_EQ(d().CambioMAltAct, 1.1);
    EXPECT_EQ(d().CambioMultiplica, 1);

    // A null pointer is stored as an empty string.
    inicializa(nullptr, "", nullptr);
    EXPECT_STREQ(d().NomeMBase, "");
    EXPECT_STREQ(d().NomeMAlt, "");
    EXPECT_STREQ(d().TextoExtra, "");
}

TEST_F(Definicoes, NamesKeepTheirBytes) {
    // Bytes above 0x7F are copied unchanged, with no conversion of encoding.
    inicializa("Escudo portugu\xEAs", "D\xF3lar", "\xE9");
    EXPECT_STREQ(d().NomeMBase, "Escudo portugu\xEAs");
    EXPECT_STREQ(d().NomeMAlt, "D\xF3lar");
    EXPECT_STREQ(d().TextoExtra, "\xE9");
}

/* The caption and the names, composed from the record. */
TEST_F(Definicoes, WorkingCurrencyCaption) {
    // The caption shows the name of whichever currency the working flag selects.
    inicializa("USD", "EUR");
    EXPECT_STREQ(fxlib::legenda(d()).c_str(), "( Valores em USD )");
    SetDivisaVisualizacao(1);
    EXPECT_STREQ(fxlib::legenda(d()).c_str(), "( Valores em EUR )");

    inicializa("");
    EXPECT_STREQ(fxlib::legenda(d()).c_str(), "( Valores em  )");

    const std::string longo(50, 'z');
    inicializa(longo.c_str());
    const std::string caption = fxlib::legenda(d()).c_str();
    EXPECT_EQ(caption, "( Valores em " + std::string(31, 'z') + " )");
    // 46 is 13 characters of prefix, plus the 31 kept characters, plus the 2-character suffix "
    // )".
    EXPECT_EQ(caption.size(), 46u);
}

}  // namespace
