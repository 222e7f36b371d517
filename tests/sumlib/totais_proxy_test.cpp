/* The totals proxy functions: plain values, three discounts combined, no
   VAT code, brackets 1 to 4. */
#include <gtest/gtest.h>

#include <cstring>

#include "sumlib/registos.h"
#include "sumlib/totais.h"
#include "sumlib.h"
#include "tests/sumlib/totais_documentos.h"

namespace {

using namespace totais_teste;

// Allocates through the proxy and initialises with customer discount 5, financial discount 2, the
// given VAT regime and rounding 2 and 2. The proxy initialiser is expected to answer 1, but the
// handle is returned either way.
int32_t novo_proxy(int32_t reg_iva) {
    const int32_t h = CRUFLPROXY_AlocaTotais();
    EXPECT_EQ(CRUFLPROXY_InicializaTotais(h, 5, 2, reg_iva, 0, 2, 2), 1);
    return h;
}

// Inserts one line of quantity 1 with no discounts and no expenses, and expects the proxy to
// answer 0.
void linha(int32_t h, int32_t tipo, double iva, double preco) {
    EXPECT_EQ(CRUFLPROXY_InsereLinha(h, tipo, iva, preco, 0, 0, 0, 1, 0), 0);
}

// The proxy takes three cascading discounts of 10 each, while the plain path takes their single
// equivalent. 1 - 0.9 × 0.9 × 0.9 = 0.271 gives the 27.1 passed to InsereLinha, so both records
// must hold the same bytes.
TEST(TotaisProxy, ThreeDiscountsCascadeIntoOne) {
    const int32_t p = novo_proxy(0);
    EXPECT_EQ(CRUFLPROXY_InsereLinha(p, 12, 23, 33.33, 10, 10, 10, 3, 0.5), 0);
    const int32_t h = AlocaTotais();
    InicializaTotais(h, 5, 2, 0, 0, 2, 2);
    InsereLinha(h, 12, 23, 33.33, 27.1, 3, "", 0.5);
    CRUFLPROXY_CalculaTotais(p);
    CalculaTotais(h);
    // Totais is reached by its two bases, the last-line part and the accumulated part, each
    // compared byte for byte below. The dereference assumes that procura finds both handles.
    const sumlib::Totais &a = *sumlib::registos::procura(p), &b = *sumlib::registos::procura(h);
    EXPECT_EQ(std::memcmp(static_cast<const sumlib::UltimaLinha *>(&a), static_cast<const sumlib::UltimaLinha *>(&b),
                          sizeof(sumlib::UltimaLinha)),
              0);
    EXPECT_EQ(std::memcmp(static_cast<const sumlib::Acumulados *>(&a), static_cast<const sumlib::Acumulados *>(&b),
                          sizeof(sumlib::Acumulados)),
              0);
    EXPECT_EQ(CRUFLPROXY_DA(p), DescontoArtigo(h));
    EXPECT_EQ(CRUFLPROXY_DC(p), DescontoCliente(h));
    EXPECT_EQ(CRUFLPROXY_DF(p), DescontoFinanceiro(h));
    EXPECT_STREQ(a.ListaTaxas.primeiro()->CodIva, "");  // no VAT code on this path
    EXPECT_EQ(CRUFLPROXY_LibertaTotais(p), 0);
    EXPECT_EQ(LibertaTotais(h), 0);
}

// No CalculaTotais is called, so these values exist as soon as the line goes in. Price 10 ×
// quantity 3 = 30, article discount 10% = 3, customer 5% of 27 = 1.35, financial 2% of 25.65 =
// 0.513 → 0.51, net 30 - 3 - 1.35 - 0.51.
TEST(TotaisProxy, LastLineValues) {
    const int32_t h = novo_proxy(0);
    CRUFLPROXY_InsereLinha(h, 12, 23, 10, 10, 0, 0, 3, 0);
    EXPECT_EQ(CRUFLPROXY_MercServ(h), 30.0);
    EXPECT_EQ(CRUFLPROXY_DA(h), 3.0);
    EXPECT_EQ(CRUFLPROXY_DC(h), 1.35);
    EXPECT_EQ(CRUFLPROXY_DF(h), 0.51);
    EXPECT_EQ(CRUFLPROXY_PrecoLiquido(h), 25.139999999999997);
    // 23% of 25.14 is 5.7822, rounded to two places.
    EXPECT_EQ(CRUFLPROXY_IVA(h), 5.78);
    // Type 12 moves 25.65, which is 30 - 3 - 1.35, the value before the financial discount. Type
    // 13 is accepted but moved nothing, and the listed types outside the accepted range answer -1.
    EXPECT_EQ(CRUFLPROXY_MovimentoTipoArtigo1(h, 12), 25.65);
    EXPECT_EQ(CRUFLPROXY_MovimentoTipoArtigo1(h, 13), 0.0);
    for (int32_t fora : {9, 30, -1, INT32_MIN}) EXPECT_EQ(CRUFLPROXY_MovimentoTipoArtigo1(h, fora), -1.0) << fora;
    EXPECT_EQ(CRUFLPROXY_LibertaTotais(h), 0);
}

// Rates go in as 23, 6, 13, and the brackets are numbered by ascending rate. A bracket that does
// not exist answers -1 for its rate, incidence and VAT.
TEST(TotaisProxy, ThreeBracketsAndTheMissingFourth) {
    const int32_t h = novo_proxy(0);
    linha(h, 10, 23, 100.1);
    linha(h, 20, 6, 50.3);
    linha(h, 11, 13, 20.7);
    CRUFLPROXY_CalculaTotais(h);
    EXPECT_EQ(CRUFLPROXY_Taxa1(h), 6.0);
    EXPECT_EQ(CRUFLPROXY_Taxa2(h), 13.0);
    EXPECT_EQ(CRUFLPROXY_Taxa3(h), 23.0);
    EXPECT_EQ(CRUFLPROXY_Taxa4(h), -1.0);
    EXPECT_EQ(CRUFLPROXY_Incidencia4(h), -1.0);
    EXPECT_EQ(CRUFLPROXY_ValorIva4(h), -1.0);
    // TotalIva must equal, to the bit, the left-to-right sum of the three bracket VAT values.
    EXPECT_TRUE(mesmos_bits(CRUFLPROXY_ValorIva1(h) + CRUFLPROXY_ValorIva2(h) + CRUFLPROXY_ValorIva3(h),
                            CRUFLPROXY_TotalIva(h)));
    // The 0.39 is 2% of 19.67 (20.7 - 1.03), which is 0.3934.
    EXPECT_EQ(CRUFLPROXY_Incidencia2(h), 19.279999999999998);  // 20.7 - 1.03 (1.035 is below the half) - 0.39
    EXPECT_EQ(CRUFLPROXY_LibertaTotais(h), 0);
}

// The five rates sort as 0, 6, 13, 21, 23, so the fourth getter shows 21 and 23 sits in a fifth
// bracket. The fifth bracket is reached only through Seguinte.
TEST(TotaisProxy, AFifthBracketShowsOnlyInTheTotals) {
    const int32_t h = novo_proxy(0);
    const double taxas[] = {23, 6, 13, 0, 21};
    for (double taxa : taxas) linha(h, 10, taxa, 77.77);
    CRUFLPROXY_CalculaTotais(h);
    EXPECT_EQ(CRUFLPROXY_Taxa4(h), 21.0);
    const sumlib::EscalaoIva *quarto = sumlib::registos::procura(h)->ListaTaxas.escalao(4);
    const sumlib::EscalaoIva *quinto = quarto->Seguinte;
    ASSERT_NE(quinto, nullptr);
    EXPECT_EQ(quinto->Taxa, 23.0);
    EXPECT_TRUE(mesmos_bits(CRUFLPROXY_ValorIva4(h), sumlib::iva_escalao(*quarto)));
    EXPECT_TRUE(mesmos_bits(CRUFLPROXY_Incidencia4(h), sumlib::incidencia_escalao(*quarto)));
    const double quatro =
        CRUFLPROXY_ValorIva1(h) + CRUFLPROXY_ValorIva2(h) + CRUFLPROXY_ValorIva3(h) + CRUFLPROXY_ValorIva4(h);
    // The fifth bracket has no getter, but its VAT still counts in TotalIva.
    EXPECT_TRUE(mesmos_bits(CRUFLPROXY_TotalIva(h), quatro + sumlib::iva_escalao(*quinto)));
    EXPECT_EQ(CRUFLPROXY_LibertaTotais(h), 0);
}

// Each record mixes paths: it is allocated and calculated through the proxy, filled through the
// plain functions, and freed through the plain LibertaTotais. Its totals must still match the
// stored document totals bit for bit.
TEST(TotaisProxy, ARecordOfTheProxyPathTotalsAsOneOfTheHostPath) {
    for (const Documento &d : kDocumentos) {
        SCOPED_TRACE(d.nome);
        const int32_t h = CRUFLPROXY_AlocaTotais();
        InicializaTotais(h, d.dc, d.df, d.reg_iva, 0, d.arred_valores, d.arred_iva);
        for (const LinhaTeste &l : d.linhas)
            InsereLinha(h, l.tipo, l.iva, l.pr_unit, l.desc_art, l.qnt, l.cod_iva, l.despesas);
        CRUFLPROXY_CalculaTotais(h);
        EXPECT_TRUE(mesmos_bits(CRUFLPROXY_TotalAPagar(h), d.totais.TotalAPagar));
        EXPECT_TRUE(mesmos_bits(CRUFLPROXY_TotalIva(h), d.totais.TotalIva));
        EXPECT_TRUE(mesmos_bits(CRUFLPROXY_TotalMercServ(h), d.totais.TotalMercServ));
        EXPECT_TRUE(mesmos_bits(CRUFLPROXY_TotalDescontos(h), d.totais.TotalDescontos));
        EXPECT_TRUE(mesmos_bits(CRUFLPROXY_TotalIvaPortes(h), d.totais.TotalIvaPortes));
        EXPECT_TRUE(mesmos_bits(CRUFLPROXY_TotalIvaOutrosServ(h), d.totais.TotalIvaOutrosServ));
        EXPECT_EQ(CRUFLPROXY_TotalIvaMerc(h), 0.0);
        EXPECT_EQ(CRUFLPROXY_TotalIvaServ(h), 0.0);
        EXPECT_EQ(LibertaTotais(h), 0);
    }
}

}  // namespace
