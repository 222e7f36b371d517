/*
 * Documents shared by the totals tests: their lines and the totals they must
 * give, bit for bit.  The expected values were worked out by hand-written
 * document arithmetic (products before quotients, each rounding in its
 * place, sums in index order from 0.0), not by this library.
 */
#ifndef TESTS_SUMLIB_TOTAIS_DOCUMENTOS_H
#define TESTS_SUMLIB_TOTAIS_DOCUMENTOS_H

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iomanip>
#include <string>
#include <vector>

#include "sumlib/registos.h"
#include "sumlib/totais.h"

namespace totais_teste {

// One line in InsereLinha's argument order: line type, VAT rate, unit price, article discount
// percent, quantity, VAT code and additional expenses.
struct LinhaTeste {
    int32_t tipo;
    double iva, pr_unit, desc_art, qnt;
    const char *cod_iva;
    double despesas;
};

/* The values a host application can read, in this order. */
struct Totais {
    // The field order must stay in step with kNomesTotais and with le() in the engine test.
    // expect_totais reads this struct as an array of doubles, so only double fields may be added.
    double TotalMercServ, TotalDA, TotalDC, TotalDF, TotalDescontos, TotalPortes, TotalOutrosServ, TotalAcertos,
        TotalIva, TotalIvaPortes, TotalIvaOutrosServ, TotalDespesasAdicionais, TotalIVADespesasAdicionais,
        TotalDiferencasCalculos, TotalIvaDiferencasCalculos, TotalAdiantamentos, TotalIVAAdiantamentos, TotalAPagar,
        TotalIvaTodosArtigos, IncidenciaVendas, IncidenciaServicos;
};
// This gives 21, and the division is exact only because every member is a double and so no padding
// falls between them.
constexpr int kCamposTotais = sizeof(Totais) / sizeof(double);
// Entry i names field i of Totais, so a failure message shows which total differs. The list is
// kept in step with the struct by hand.
inline const char *const kNomesTotais[kCamposTotais] = {"TotalMercServ",
                                                        "TotalDA",
                                                        "TotalDC",
                                                        "TotalDF",
                                                        "TotalDescontos",
                                                        "TotalPortes",
                                                        "TotalOutrosServ",
                                                        "TotalAcertos",
                                                        "TotalIva",
                                                        "TotalIvaPortes",
                                                        "TotalIvaOutrosServ",
                                                        "TotalDespesasAdicionais",
                                                        "TotalIVADespesasAdicionais",
                                                        "TotalDiferencasCalculos",
                                                        "TotalIvaDiferencasCalculos",
                                                        "TotalAdiantamentos",
                                                        "TotalIVAAdiantamentos",
                                                        "TotalAPagar",
                                                        "TotalIvaTodosArtigos",
                                                        "IncidenciaVendas",
                                                        "IncidenciaServicos"};

// One expected bracket: its rate, its VAT and its taxable base, listed in increasing rate order as
// the engine keeps them.
struct Escalao {
    double taxa, iva, incidencia;
};

/* Last-line values: gross, DA, DC, DF, net, VAT, additional expenses. */
struct Ultima {
    // Listed in the order gross, DA, DC, DF, net, VAT and additional expenses, the same order the
    // struct comment gives.
    double LinhaMercServ, LinhaDA, LinhaDC, LinhaDF, LinhaPrecoLiquido, LinhaIva, LinhaDespesasAdicionais;
};

// A document: the InicializaTotais conditions (customer discount, financial discount, VAT regime,
// rounding of values, rounding of VAT), its lines and everything it must give.
struct Documento {
    const char *nome;
    double dc, df;
    int32_t reg_iva, arred_valores, arred_iva;
    // This is a reference, so the line vectors must outlive every Documento. They do because they
    // are namespace constants defined above kDocumentos in the same header.
    const std::vector<LinhaTeste> &linhas;
    Totais totais;
    std::vector<Escalao> escaloes;
    Ultima ultima;
};

// It mixes article types 10 to 29 with types 35, 40, 41, 45, 50, 55, 70, 80 and 90. It also has a
// rate of -0.0 next to 0.0 and a rate of 99 used by only one line.
const std::vector<LinhaTeste> kFatura = {
    {12, 23.0, 0.1, 0.0, 1.0, "NOR", 0.0},    {11, 23.0, 0.2, 0.0, 1.0, "NOR", 0.0},
    {10, 23.0, 0.3, 0.0, 1.0, "NOR", 0.0},    {10, 6.0, 747.11, 12.5, 36.0, "RED", 1.1},
    {20, 13.0, 466.1, 5.0, 39.0, "INT", 2.2}, {21, 0.0, 80.5, 0.0, 2.0, "ISE", 0.0},
    {21, -0.0, 9.5, 0.0, 1.0, "XX", 0.0},     {40, 23.0, 0.7, 0.0, 3.0, "X", 0.0},
    {41, 13.0, 1.15, 0.0, 1.0, "Y", 0.0},     {50, 23.0, 12.35, 0.0, 1.0, "P", 0.0},
    {55, 6.0, 33.33, 0.0, 3.0, "O", 0.0},     {35, 99.0, 0.1, 0.0, 7.0, "A", 0.0},
    {70, 23.0, 15.5, 0.0, 1.0, "C", 0.0},     {80, 23.0, 0.03, 0.0, 1.0, "D", 0.0},
    {25, 23.0, 19.99, 10.0, 7.0, "NOR", 0.4}, {90, 23.0, 100.0, 0.0, 1.0, "I", 0.0},
    {45, 23.0, 100.0, 0.0, 1.0, "Z", 0.0},
};
// Seven lines on rates 6, 13 and 23, all with empty VAT codes and amounts below one unit.
const std::vector<LinhaTeste> kOrdem = {
    {12, 6.0, 0.8, 0.0, 3.0, "", 0.1},   {21, 23.0, 0.6, 0.0, 3.0, "", 0.1},  {51, 23.0, 0.8, 10.0, 3.0, "", 0.1},
    {70, 23.0, 0.2, 0.0, 1.0, "", 0.0},  {11, 13.0, 0.9, 10.0, 1.0, "", 0.1}, {35, 13.0, 0.9, 10.0, 3.0, "", 0.1},
    {10, 13.0, 0.2, 10.0, 1.0, "", 0.0},
};
// The single article line of the worked example in the engine test's kLinhas.
const std::vector<LinhaTeste> kUmaLinha = {
    {12, 23.0, 10.0, 10.0, 3.0, "", 0.0},
};
// clang-format off
const std::vector<Documento> kDocumentos = [] {
    // The documents are kFatura under RegIva 0, 1 and 2, then kOrdem, then kUmaLinha under RegIva
    // 0 and 1, then kFatura with ArredValores 65535 and ArredIva 0. Under RegIva 2 every VAT total
    // is 0.0, yet TotalAPagar (39281.13) equals the RegIva 1 document's.
    std::vector<Documento> d = {
        {"fatura_regiva_0", 3.0, 1.5, 0, 2, 2, kFatura,
         {45384.89, 4284.889999999999, 1233.0, 597.9900000000001, 6119.129999999999, 12.35, 99.99000000000001,
          0.7000000000000001, 3510.69, 2.84, 6.0, 3.7, 3.5700000000000003, 0.03, 0.01, 100.0, 23.0, 42791.82, 3521.27,
          0.0, 165.39},
         {{0.0, 0.0, 162.91}, {6.0, 1355.13, 22585.510000000002}, {13.0, 2144.81, 16498.52}, {23.0, 10.749999999999993,
          46.690000000000026}},
         {0.0, 0.0, 0.0, 0.0, 100.0, 23.0, 0.4}},
        {"fatura_regiva_1", 3.0, 1.5, 1, 2, 2, kFatura,
         {45384.89, 4284.889999999999, 1233.0, 597.9900000000001, 6119.129999999999, 12.35, 99.99000000000001,
          0.7000000000000001, 3185.2299999999996, 2.31, 5.66, 3.7, 2.9, 0.03, 0.01, 100.0, 18.7, 39281.13, 3193.05, 0.0,
          165.39},
         {{0.0, 0.0, 162.91}, {6.0, 1278.43, 22585.510000000002}, {13.0, 1898.06, 16498.52}, {23.0, 8.739999999999998,
          46.690000000000026}},
         {0.0, 0.0, 0.0, 0.0, 100.0, 18.7, 0.4}},
        {"fatura_regiva_2", 3.0, 1.5, 2, 2, 2, kFatura,
         {45384.89, 4284.889999999999, 1233.0, 597.9900000000001, 6119.129999999999, 12.35, 99.99000000000001,
          0.7000000000000001, 0.0, 0.0, 0.0, 3.7, 0.0, 0.03, 0.0, 100.0, 0.0, 39281.13, 0.0, 0.0, 165.39},
         {{0.0, 0.0, 162.91}, {6.0, 0.0, 22585.510000000002}, {13.0, 0.0, 16498.52}, {23.0, 0.0, 46.690000000000026}},
         {0.0, 0.0, 0.0, 0.0, 100.0, 0.0, 0.4}},
        {"ordem_das_somas", 5.0, 2.0, 0, 2, 2, kOrdem,
         {5.3, 0.11, 0.26, 0.1, 0.47, 0.0, 2.4, 2.7, 1.2400000000000002, 0.0, 0.55, 0.30000000000000004, 0.05, 0.0, 0.0,
          0.0, 0.0, 6.07, 0.64, 2.28, 0.0},
         {{6.0, 0.13, 2.23}, {13.0, 0.12000000000000001, 0.92}, {23.0, 0.9900000000000001, 4.28}},
         {0.2, 0.02, 0.01, 0.0, 0.17, 0.02, 0.0}},
        {"uma_linha_regiva_0", 5.0, 2.0, 0, 2, 2, kUmaLinha,
         {30.0, 3.0, 1.35, 0.51, 4.859999999999999, 0.0, 0.0, 0.0, 5.78, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 30.92,
          5.78, 25.65, 0.0},
         {{23.0, 5.78, 25.139999999999997}},
         {30.0, 3.0, 1.35, 0.51, 25.139999999999997, 5.78, 0.0}},
        {"uma_linha_regiva_1", 5.0, 2.0, 1, 2, 2, kUmaLinha,
         {30.0, 3.0, 1.35, 0.51, 4.859999999999999, 0.0, 0.0, 0.0, 4.7, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 25.14,
          4.7, 20.95, 0.0},
         {{23.0, 4.7, 25.139999999999997}},
         {30.0, 3.0, 1.35, 0.51, 25.139999999999997, 4.7, 0.0}},
        {"decimais_65535_dezenas", 5.0, 2.0, 0, 65535, 0, kFatura,
         {45390.0, 4280.0, 2060.0, 780.0, 7120.0, 10.0, 100.0, 0.0, 3423.0, 2.0, 6.0, 3.7, 5.0, 0.0, 0.0, 100.0, 23.0,
          41706.7, 3433.0, 0.0, 160.0},
         {{0.0, 0.0, 160.0}, {6.0, 1321.0, 22010.0}, {13.0, 2090.0, 16080.0}, {23.0, 12.0, 50.0}},
         {0.0, 0.0, 0.0, 0.0, 100.0, 23.0, 0.4}},
    };
    // clang-format on
    // RegIva counts by its low 16 bits: 65537 is 1.
    Documento alto = d[5];
    // This copies d[5], uma_linha_regiva_1, so RegIva 65537 must give that document's totals bit
    // for bit.
    alto.nome = "uma_linha_regiva_65537";
    // 1 + 65536 = 65537, whose low 16 bits are 1.
    alto.reg_iva += 65536;
    d.push_back(alto);
    return d;
}();

// Comparing bit patterns tells -0.0 from 0.0, and a NaN matches only a NaN with the same bits.
inline uint64_t bits(double v) { return std::bit_cast<uint64_t>(v); }

inline ::testing::AssertionResult mesmos_bits(double actual, double expected) {
    if (bits(actual) == bits(expected)) return ::testing::AssertionSuccess();
    // Seventeen significant digits print any two distinct doubles differently, so the message
    // shows the last-bit difference.
    return ::testing::AssertionFailure() << std::setprecision(17) << actual << " is not " << expected;
}

/* Field by field, naming the first fields that differ. */
inline void expect_totais(const Totais &actual, const Totais &expected) {
    // Treats each Totais as kCamposTotais consecutive doubles, which depends on the struct having
    // only double members.
    const auto *a = reinterpret_cast<const double *>(&actual);
    const auto *e = reinterpret_cast<const double *>(&expected);
    // No check stops the loop, so every differing field is reported, each under its own name.
    for (int i = 0; i < kCamposTotais; ++i) EXPECT_TRUE(mesmos_bits(a[i], e[i])) << kNomesTotais[i];
}

/* The record's values and its brackets, as bytes. */
inline std::vector<unsigned char> retrato(int32_t h) {
    // An empty vector is the result for a handle the store does not know, so every unknown or
    // freed handle gives the same snapshot.
    std::vector<unsigned char> out;
    const sumlib::Totais *t = sumlib::registos::procura(h);
    if (t == nullptr) return out;
    const auto junta = [&](const void *p, std::size_t n) {
        const auto *b = static_cast<const unsigned char *>(p);
        out.insert(out.end(), b, b + n);
    };
    // Each static_cast moves to that base subobject of the record, so the snapshot holds exactly
    // those bytes and none of the gaps between the parts.
    junta(static_cast<const sumlib::Spread *>(t), sizeof(sumlib::Spread));
    junta(static_cast<const sumlib::Condicoes *>(t), sizeof(sumlib::Condicoes));
    junta(static_cast<const sumlib::UltimaLinha *>(t), sizeof(sumlib::UltimaLinha));
    junta(static_cast<const sumlib::Acumulados *>(t), sizeof(sumlib::Acumulados));
    junta(&t->UltimaNumLinha, sizeof t->UltimaNumLinha);
    // Brackets are taken in list order, each only up to Seguinte, so the next-pointer addresses,
    // which change from run to run, never enter the snapshot.
    for (const sumlib::EscalaoIva *e = t->ListaTaxas.primeiro(); e != nullptr; e = e->Seguinte)
        junta(e, offsetof(sumlib::EscalaoIva, Seguinte));
    return out;
}

}  // namespace totais_teste

#endif
