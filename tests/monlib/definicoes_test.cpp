/* The currency settings: what each set-up export stores, the switches of
   the working currency, the unit-price decimals answers, and long texts. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "monlib.h"
#include "monlib_report.h"
#include "monlib/definicoes.h"

namespace {

using monlib::moedas;

// Each test starts from a zeroed moedas record, so the working currency, unit-price decimals and
// texts set by one test cannot change the answers of the next.
class Settings : public ::testing::Test {
protected:
    void SetUp() override { moedas = {}; }  // as at load
};

TEST_F(Settings, InicializaMoedasStoresEveryArgument) {
    // Presets two fields the plain set-up takes no argument for, so the last checks can show it
    // leaves them unchanged.
    moedas.CasasPrecUnitMBase = 7;
    moedas.CasasPrecUnitMAlt = 8;
    moedas.MoedaVisualizacao = 1;
    // Integers wider than 16 bits show the truncation: 0x10003 gives UEM 3, 0x20002 gives 2
    // decimals, 65535 and 0x1FFFF give -1 and 65536 gives 0, while -3 stays -3.
    char *texto = InicializaMoedas("EUR", 0x10003, 1.5, 0x20002, -3, "Escudos \xEA", 65535, 200.482, 0x1FFFF, 65536);
    // The answer is the record's own caption buffer, not a copy, so a later set-up changes the
    // text it points at.
    EXPECT_EQ(texto, moedas.TextoValores);
    EXPECT_STREQ(moedas.TextoValores, "Valores em");
    EXPECT_STREQ(moedas.NomeMBase, "EUR");
    EXPECT_EQ(moedas.MBaseUEM, 3);  // only the low 16 bits of each integer
    EXPECT_EQ(moedas.CmbMBase, 1.5);
    EXPECT_EQ(moedas.CasasMBase, 2);
    EXPECT_EQ(moedas.CasasIvaMBase, -3);
    EXPECT_STREQ(moedas.NomeMAlt, "Escudos \xEA");
    EXPECT_EQ(moedas.MAltUEM, -1);
    EXPECT_EQ(moedas.CmbMAlt, 200.482);
    EXPECT_EQ(moedas.CasasMAlt, -1);
    EXPECT_EQ(moedas.CasasIvaMAlt, 0);
    EXPECT_EQ(moedas.MoedaVisualizacao, 0);
    EXPECT_EQ(moedas.CasasPrecUnitMBase, 7);  // left alone
    EXPECT_EQ(moedas.CasasPrecUnitMAlt, 8);
}

TEST_F(Settings, ExtStoresUnitPriceDecimalsAndInicializaKeepsThem) {
    EXPECT_EQ(InicializaMoedasExt("A", 1, 1, 2, 2, "B", 0, 2, 2, 2, 4, 3), moedas.TextoValores);
    EXPECT_EQ(CasasDecimaisPrecUnitMBase(), 4);
    EXPECT_EQ(CasasDecimaisPrecUnitMAlt(), 3);
    InicializaMoedas("A", 1, 1, 2, 2, "B", 0, 2, 2, 2);
    EXPECT_EQ(CasasDecimaisPrecUnitMBase(), 4);
    EXPECT_EQ(CasasDecimaisPrecUnitMAlt(), 3);
    // The plain set-up just above put the working currency back to 0, so the working answer is the
    // base's 4; after switching to 1 it becomes the alternative's 3.
    EXPECT_EQ(CasasDecimaisPrecUnitMTrab(), 4);
    SetMoedaVisualizacao(1);
    EXPECT_EQ(CasasDecimaisPrecUnitMTrab(), 3);
}

TEST_F(Settings, Ext2ReplacesTheCaptionTextAndInicializaPutsItBack) {
    // Ext2 takes the Ext arguments plus a caption, which replaces the default text that the plain
    // set-up restores.
    EXPECT_EQ(InicializaMoedasExt2("EUR", 1, 1, 2, 2, "USD", 0, 2, 2, 2, 4, 3, "Montantes em"), moedas.TextoValores);
    EXPECT_STREQ(moedas.TextoValores, "Montantes em");
    EXPECT_EQ(moedas.CasasPrecUnitMBase, 4);
    EXPECT_EQ(moedas.CasasPrecUnitMAlt, 3);
    SetMoedaVisualizacao(1);
    InicializaMoedas("EUR", 1, 1, 2, 2, "USD", 0, 2, 2, 2);
    EXPECT_STREQ(moedas.TextoValores, "Valores em");
    EXPECT_EQ(moedas.MoedaVisualizacao, 0);

    InicializaMoedasExt2("EUR", 1, 1, 2, 2, "USD", 0, 2, 2, 2, 0, 0, "");
    EXPECT_STREQ(moedas.TextoValores, "");
}

TEST_F(Settings, Ext2AcceptsTheTextItReturnedBefore) {
    // The set-up first restores "Valores em", so handing back the pointer
    // it returned keeps that text, and the overlapping copy is harmless.
    char *texto = InicializaMoedasExt2("EUR", 1, 1, 2, 2, "USD", 0, 2, 2, 2, 0, 0, "Outro texto");
    InicializaMoedasExt2("EUR", 1, 1, 2, 2, "USD", 0, 2, 2, 2, 0, 0, texto);
    EXPECT_STREQ(moedas.TextoValores, "Valores em");
    // The record's own name fields are passed crossed; the base name is copied first and reads
    // "USD", so when the alternative name is then copied from the base field it reads "USD" too.
    InicializaMoedas(moedas.NomeMAlt, 1, 1, 2, 2, moedas.NomeMBase, 0, 2, 2, 2);
    EXPECT_STREQ(moedas.NomeMBase, "USD");
    EXPECT_STREQ(moedas.NomeMAlt, "USD");
}

TEST_F(Settings, LongTextsAreCutToNineteenCharacters) {
    const char *longo = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // 26
    InicializaMoedasExt2(longo, 1, 1, 2, 2, longo, 0, 2, 2, 2, 0, 0, longo);
    // The comparison covers kNomeSize bytes against a 20-byte string, so it holds only for a
    // 20-byte field whose last byte is the terminator after the first 19 letters.
    for (const char *field : {moedas.NomeMBase, moedas.NomeMAlt, moedas.TextoValores})
        EXPECT_EQ(std::string(field, monlib::kNomeSize), std::string("ABCDEFGHIJKLMNOPQRS\0", 20));
    // Exactly 19 fits whole.
    InicializaMoedas("ABCDEFGHIJKLMNOPQRS", 1, 1, 2, 2, "", 0, 2, 2, 2);
    EXPECT_STREQ(moedas.NomeMBase, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_STREQ(moedas.NomeMAlt, "");
}

TEST_F(Settings, NullTextsAreStoredEmpty) {
    // Null texts are not read, and each field ends up empty.
    InicializaMoedasExt2(nullptr, 1, 1, 2, 2, nullptr, 0, 2, 2, 2, 0, 0, nullptr);
    EXPECT_STREQ(moedas.NomeMBase, "");
    EXPECT_STREQ(moedas.NomeMAlt, "");
    EXPECT_STREQ(moedas.TextoValores, "");
}

TEST_F(Settings, Switches) {
    InicializaMoedas("A", 1, 1, 2, 2, "B", 0, 2, 2, 2);
    // The value is stored as its low 16 bits, signed, and returned; any nonzero value picks the
    // alternative currency, as "B" shows.
    EXPECT_EQ(SetMoedaVisualizacao(5), 5);
    EXPECT_EQ(moedas.MoedaVisualizacao, 5);  // not normalised
    EXPECT_STREQ(monlib::nome(moedas, monlib::trabalho(moedas)), "B");
    // Toggling gives 0 from any nonzero value and 1 from 0, so the earlier 5 is not restored.
    EXPECT_EQ(TrocaMoedaVisualizacao(), 0);
    EXPECT_STREQ(monlib::nome(moedas, monlib::trabalho(moedas)), "A");
    EXPECT_EQ(TrocaMoedaVisualizacao(), 1);
    EXPECT_STREQ(monlib::nome(moedas, monlib::trabalho(moedas)), "B");
    EXPECT_EQ(SetMoedaVisualizacao(65536), 0);
    EXPECT_STREQ(monlib::nome(moedas, monlib::trabalho(moedas)), "A");
    EXPECT_EQ(SetMoedaVisualizacao(-1), -1);
    // 0x18000 keeps 0x8000, read as -32768, which is nonzero and so selects "B".
    EXPECT_EQ(SetMoedaVisualizacao(0x18000), -32768);
    EXPECT_STREQ(monlib::nome(moedas, monlib::trabalho(moedas)), "B");
}

TEST_F(Settings, UnitPriceDecimalsSixteenBitAnswers) {
    InicializaMoedasExt("A", 1, 1, 2, 2, "B", 0, 2, 2, 2, -2, -1);
    SetMoedaVisualizacao(1);
    EXPECT_EQ(CasasDecimaisPrecUnitMAlt(), -1);
    EXPECT_EQ(CasasDecimaisPrecUnitMBase(), -2);
    EXPECT_EQ(CasasDecimaisPrecUnitMTrab(), 65535);  // zero-extended
    EXPECT_EQ(CRUFLPROXY_CasasDecimaisPrecUnitMAlt(), -1);
    EXPECT_EQ(CRUFLPROXY_CasasDecimaisPrecUnitMTrab(), 65535);
    SetMoedaVisualizacao(0);
    // The base's -2 as 16 bits is 0xFFFE, which read unsigned is 65534.
    EXPECT_EQ(CasasDecimaisPrecUnitMTrab(), 65534);
    EXPECT_EQ(CRUFLPROXY_CasasDecimaisPrecUnitMTrab(), 65534);
}

TEST_F(Settings, CaptionNeverExceedsThirtyNineCharacters) {
    const char *longo = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    InicializaMoedasExt2("EUR", 1, 1, 2, 2, longo, 0, 2, 2, 2, 0, 0, longo);
    SetMoedaVisualizacao(1);
    char buffer[48];
    std::memset(buffer, 0x5A, sizeof buffer);
    // The answer is the caller's buffer, filled with the caption, a space and the working
    // currency's name.
    EXPECT_EQ(CRUFLPROXY_NomeMoedaTrb(buffer), buffer);
    // The count is 19 + 1 + 19 = 39 characters and then the terminator; the 41st byte still holds
    // the fill, so nothing is written past the terminator.
    EXPECT_EQ(std::string(buffer, 41), std::string("ABCDEFGHIJKLMNOPQRS ABCDEFGHIJKLMNOPQRS\0Z", 41));
}

TEST_F(Settings, ZeroRecordBeforeAnySetUp) {
    EXPECT_EQ(CasasDecimaisPrecUnitMTrab(), 0);
    char buffer[8] = "xyz";
    // With every text empty, the answer is just the separating space.
    EXPECT_STREQ(CRUFLPROXY_NomeMoedaTrb(buffer), " ");
    // Only the conversion that takes both rates from the caller converts,
    // under the convention of a zero base-currency UEM flag.
    EXPECT_EQ(ConverteMOrigMEsp(100, 2, 1, 4, 1, 2), 50.0);
    // These take a rate from the zeroed record and give 0.0.
    EXPECT_EQ(ConverteMOrigMBase(100, 2, 1), 0.0);
    EXPECT_EQ(ConverteMBaseMEsp(100, 2, 1, 2), 0.0);
    EXPECT_EQ(ConverteMBaseMTrb(100), 0.0);
}

}  // namespace
