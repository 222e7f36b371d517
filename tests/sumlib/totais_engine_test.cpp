/* The totals engine through the host application's plain exports: line
   values, the posting of each line type, brackets, the calculation and the
   values read back. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "sumlib/registos.h"
#include "sumlib/totais.h"
#include "sumlib.h"
#include "tests/sumlib/totais_documentos.h"

namespace {

using namespace totais_teste;

// The fourth InicializaTotais argument is fixed at 7; TipoDescChangesNothing shows that it changes
// no total. A zero handle is a failed allocation, and 1 is InicializaTotais' success code.
int32_t novo(double dc, double df, int32_t reg_iva, int32_t arred_valores, int32_t arred_iva) {
    const int32_t h = AlocaTotais();
    EXPECT_NE(h, 0);
    EXPECT_EQ(InicializaTotais(h, dc, df, reg_iva, 7, arred_valores, arred_iva), 1);
    return h;
}

void insere(int32_t h, const LinhaTeste &l) {
    // InsereLinha returns 0 for every line inserted in these tests, including the line types that
    // are ignored.
    EXPECT_EQ(InsereLinha(h, l.tipo, l.iva, l.pr_unit, l.desc_art, l.qnt, l.cod_iva, l.despesas), 0);
}

// CalculaTotais runs once, after all the lines are in.
int32_t monta(const Documento &d) {
    const int32_t h = novo(d.dc, d.df, d.reg_iva, d.arred_valores, d.arred_iva);
    for (const LinhaTeste &l : d.linhas) insere(h, l);
    EXPECT_EQ(CalculaTotais(h), 0);
    return h;
}

// The getters are called in Totais field order, so the result lines up with kNomesTotais and
// expect_totais.
Totais le(int32_t h) {
    return {TotalMercServ(h),
            TotalDA(h),
            TotalDC(h),
            TotalDF(h),
            TotalDescontos(h),
            TotalPortes(h),
            TotalOutrosServ(h),
            TotalAcertos(h),
            TotalIva(h),
            TotalIvaPortes(h),
            TotalIvaOutrosServ(h),
            TotalDespesasAdicionais(h),
            TotalIVADespesasAdicionais(h),
            TotalDiferencasCalculos(h),
            TotalIvaDiferencasCalculos(h),
            TotalAdiantamentos(h),
            TotalIVAAdiantamentos(h),
            TotalAPagar(h),
            TotalIvaTodosArtigos(h),
            IncidenciaVendas(h),
            IncidenciaServicos(h)};
}

// The reference points into the live record, so it shows later inserts and calculations. It is
// only usable until LibertaTotais frees the handle.
const sumlib::Totais &registo(int32_t h) {
    const sumlib::Totais *t = sumlib::registos::procura(h);
    EXPECT_NE(t, nullptr);
    return *t;
}

/* ---- line values ---- */

struct CasoLinha {
    const char *porque;
    double dc, df;
    int32_t reg_iva, arred_valores, arred_iva;
    LinhaTeste linha;
    // Expected bit patterns for the first line's gross, article discount, customer discount,
    // financial discount, net and VAT.
    double bruto, da, dc_valor, df_valor, liquido, iva;
};

/* Each case after the first two gives another bit when the named step is
   done another way (a quotient taken first, a rounding left out). */
// clang-format off
const CasoLinha kLinhas[] = {
    {"the worked example", 5, 2, 0, 2, 2, {12, 23, 10, 10, 3, "", 0}, 30.0, 3.0, 1.35, 0.51, 25.139999999999997, 5.78},
    {"the worked example, VAT included", 5, 2, 1, 2, 2, {12, 23, 10, 10, 3, "", 0}, 30.0, 3.0, 1.35, 0.51,
     25.139999999999997, 4.7},
    {"gross x DescArt before / 100 (else 3361.99)", 1.5, 2.5, 0, 2, 2, {10, 21, 747.11, 12.5, 36, "", 0}, 26895.96,
     3362.0, 353.01, 579.52, 22601.43, 4746.3},
    {"DC x rest before / 100 (else 259.03)", 1.5, 2, 0, 2, 2, {10, 21, 466.1, 5, 39, "", 0}, 18177.9, 908.9, 259.04,
     340.2, 16669.76, 3500.65},
    {"DF x rest before / 100 (else 262.22)", 7, 2, 0, 2, 2, {15, 13, 500.98, 33, 42, "", 0}, 21041.16, 6943.58,
     986.83, 262.21, 12848.54, 1670.31},
    {"net x rate before / 100 (else 2032.23)", 5, 2.5, 0, 2, 2, {29, 13, 986.97, 10, 19, "", 0}, 18752.43, 1875.24,
     843.86, 400.83, 15632.499999999998, 2032.22},
    {"net x rate before / (rate + 100) (else 332.4)", 0, 0, 1, 2, 1, {20, 17, 2287.35, 0, 1, "", 0}, 2287.35, 0, 0,
     0, 2287.35, 332.3},
    {"ArredValores 65535 is -1: tens", 0, 0, 0, 65535, 2, {11, 23, 123.4, 0, 1, "", 0}, 120.0, 0, 0, 0, 120.0, 27.6},
    {"RegIva 65537 is 1", 0, 0, 65537, 2, 2, {11, 23, 10, 0, 1.5, "", 0}, 15.0, 0, 0, 0, 15.0, 2.8000000000000003},
    {"RegIva 2: no VAT rule, VAT 0", 5, 2, 2, 2, 2, {12, 23, 10, 10, 3, "", 0}, 30.0, 3.0, 1.35, 0.51,
     25.139999999999997, 0.0},
};
// clang-format on

TEST(TotaisLinha, ValuesOfAnArticleLine) {
    // Worked example, first case: gross 10 x 3 = 30 and DA 30 x 10 / 100 = 3. DC is 27 x 5 / 100 =
    // 1.35 and DF is 25.65 x 2 / 100 = 0.513, rounded to 0.51. Net is 25.14 and VAT is 25.14 x 23
    // / 100 = 5.7822, rounded to 5.78. With VAT included, 25.14 x 23 / 123 = 4.70.
    for (const CasoLinha &c : kLinhas) {
        SCOPED_TRACE(c.porque);
        // Each case gets its own record, which is freed at the end, so no case sees another's
        // lines.
        const int32_t h = novo(c.dc, c.df, c.reg_iva, c.arred_valores, c.arred_iva);
        insere(h, c.linha);
        const sumlib::Totais &t = registo(h);
        EXPECT_TRUE(mesmos_bits(t.LinhaMercServ, c.bruto));
        EXPECT_TRUE(mesmos_bits(DescontoArtigo(h), c.da));
        EXPECT_TRUE(mesmos_bits(DescontoCliente(h), c.dc_valor));
        EXPECT_TRUE(mesmos_bits(DescontoFinanceiro(h), c.df_valor));
        EXPECT_TRUE(mesmos_bits(t.LinhaPrecoLiquido, c.liquido));
        EXPECT_TRUE(mesmos_bits(t.LinhaIva, c.iva));
        EXPECT_EQ(LibertaTotais(h), 0);
    }
}

TEST(TotaisLinha, CombinedDiscountCascades) {
    struct {
        double a, b, c, esperado;
    } const casos[] = {{10, 10, 10, 27.1}, {12.5, 12.5, 0, 23.438}, {0, 0, 0, 0}, {100, 37, 5, 100}, {5, 100, 0, 100}};
    for (const auto &c : casos) EXPECT_TRUE(mesmos_bits(CalculaDescontoTotal(c.a, c.b, c.c), c.esperado)) << c.a;
}

/* ---- where each line type posts ---- */

/* Offsets of the doubles that changed between two copies of a record. */
template <class T>
std::vector<std::size_t> mudados(const T &antes, const T &depois, std::size_t de, std::size_t ate) {
    // Steps from de to ate in double-sized strides. Any change of bits counts, so 0.0 becoming
    // -0.0 is reported too.
    std::vector<std::size_t> out;
    const auto *a = reinterpret_cast<const unsigned char *>(&antes);
    const auto *d = reinterpret_cast<const unsigned char *>(&depois);
    for (std::size_t o = de; o < ate; o += sizeof(double))
        if (std::memcmp(a + o, d + o, sizeof(double)) != 0) out.push_back(o);
    return out;
}

// Offset of element i of a double array that starts at offset array. For example, el(offsetof(A,
// MercServTipo), 9) is where type 19 posts.
constexpr std::size_t el(std::size_t array, std::size_t i) { return array + i * sizeof(double); }

struct CasoLancamento {
    int32_t tipo;
    std::vector<std::size_t> totais;   // Acumulados offsets that change
    std::vector<std::size_t> escalao;  // EscalaoIva offsets that change; empty: no bracket
};

using A = sumlib::Acumulados;
using E = sumlib::EscalaoIva;

// Article types 10 to 29 post to index tipo - 10 of MercServTipo and of the bracket's IvaTipo,
// LiquidoTipo and DFTipo. Types 30 to 39 touch only TotalAcertos and make no bracket. Type 70
// changes no Acumulados field at all.
const CasoLancamento kLancamentos[] = {
    {10,
     {el(offsetof(A, MercServTipo), 0), offsetof(A, TotalDA), offsetof(A, TotalDC), offsetof(A, TotalDF),
      offsetof(A, LinhaDespesasAdicionais), offsetof(A, TotalDespesasAdicionais)},
     {el(offsetof(E, IvaTipo), 0), el(offsetof(E, LiquidoTipo), 0), el(offsetof(E, DFTipo), 0)}},
    {19,
     {el(offsetof(A, MercServTipo), 9), offsetof(A, TotalDA), offsetof(A, TotalDC), offsetof(A, TotalDF),
      offsetof(A, LinhaDespesasAdicionais), offsetof(A, TotalDespesasAdicionais)},
     {el(offsetof(E, IvaTipo), 9), el(offsetof(E, LiquidoTipo), 9), el(offsetof(E, DFTipo), 9)}},
    {29,
     {el(offsetof(A, MercServTipo), 19), offsetof(A, TotalDA), offsetof(A, TotalDC), offsetof(A, TotalDF),
      offsetof(A, LinhaDespesasAdicionais), offsetof(A, TotalDespesasAdicionais)},
     {el(offsetof(E, IvaTipo), 19), el(offsetof(E, LiquidoTipo), 19), el(offsetof(E, DFTipo), 19)}},
    {30, {offsetof(A, TotalAcertos)}, {}},
    {39, {offsetof(A, TotalAcertos)}, {}},
    {40, {offsetof(A, TotalDescontosLinhas)}, {el(offsetof(E, IvaTipo), 0), el(offsetof(E, DescontoTipo), 0)}},
    {41, {offsetof(A, TotalDescontosLinhas)}, {el(offsetof(E, IvaTipo), 10), el(offsetof(E, DescontoTipo), 10)}},
    {50, {offsetof(A, TotalPortes)}, {offsetof(E, IvaPortes), offsetof(E, LiquidoPortes)}},
    {51, {offsetof(A, TotalOutrosServ)}, {offsetof(E, IvaOutrosServ), offsetof(E, LiquidoOutrosServ)}},
    {59, {offsetof(A, TotalOutrosServ)}, {offsetof(E, IvaOutrosServ), offsetof(E, LiquidoOutrosServ)}},
    {70, {}, {offsetof(E, LiquidoDespesasAdicionais), offsetof(E, IvaDespesasAdicionais)}},
    {80,
     {offsetof(A, TotalDiferencasCalculos)},
     {offsetof(E, LiquidoDiferencasCalculos), offsetof(E, IvaDiferencasCalculos)}},
    {90, {offsetof(A, TotalAdiantamentos)}, {offsetof(E, LiquidoAdiantamentos), offsetof(E, IvaAdiantamentos)}},
};

TEST(TotaisLinha, EachLineTypePostsWhereItBelongs) {
    for (const CasoLancamento &c : kLancamentos) {
        SCOPED_TRACE(c.tipo);
        // Non-zero DC and DF, a 30% article discount and 0.5 of expenses make every total a line
        // can touch non-zero, so each one the line posts to shows up as changed.
        const int32_t h = novo(10, 20, 0, 2, 2);
        const sumlib::Totais &t = registo(h);
        // This copies only the Acumulados part, taken before the insert, while t keeps showing the
        // live record after it.
        const A antes = t;
        insere(h, {c.tipo, 23, 10, 30, 1, "C1", 0.5});
        EXPECT_EQ(mudados<A>(antes, t, 0, sizeof(A)), c.totais);
        const E *e = t.ListaTaxas.primeiro();
        if (c.escalao.empty()) {
            EXPECT_EQ(e, nullptr);
        } else {
            ASSERT_NE(e, nullptr);
            // A new bracket is compared against a zeroed one, so the changed offsets are those the
            // line made non-zero.
            E vazio{};
            // Only fields from IvaTipo up to Seguinte are compared; the bracket's code and rate
            // are checked on their own below.
            EXPECT_EQ(mudados<E>(vazio, *e, offsetof(E, IvaTipo), offsetof(E, Seguinte)), c.escalao);
            EXPECT_STREQ(e->CodIva, "C1");
            EXPECT_EQ(e->Taxa, 23.0);
        }
        EXPECT_EQ(LibertaTotais(h), 0);
    }
}

TEST(TotaisLinha, OtherLinesClearTheArticleValuesOfTheLastLine) {
    const int32_t h = novo(5, 2, 0, 2, 2);
    insere(h, {12, 23, 10, 10, 3, "", 0.75});
    // The type-40 line ignores its DescArt of 99 and its expenses of 99. Its net is the bare price
    // of 10, and its VAT posts with a minus sign to IvaTipo[0], next to the type-12 line's 5.78 in
    // IvaTipo[2].
    insere(h, {40, 23, 10, 99, 1, "", 99});  // DescArt and DespesasAdicionais unused
    const sumlib::Totais &t = registo(h);
    EXPECT_EQ(t.LinhaMercServ, 0.0);
    EXPECT_EQ(t.LinhaDA, 0.0);
    EXPECT_EQ(t.LinhaDC, 0.0);
    EXPECT_EQ(t.LinhaDF, 0.0);
    EXPECT_EQ(t.LinhaPrecoLiquido, 10.0);
    EXPECT_EQ(t.LinhaIva, 2.3000000000000003);  // 230 x 0.01, the rounding's product
    // The 0.75 of expenses from the article line is still there after the discount line.
    EXPECT_EQ(t.LinhaDespesasAdicionais, 0.75);
    EXPECT_EQ(t.TotalDespesasAdicionais, 0.75);
    EXPECT_EQ(t.ListaTaxas.primeiro()->IvaTipo[2], 5.78);
    EXPECT_EQ(t.ListaTaxas.primeiro()->IvaTipo[0], -2.3000000000000003);
    EXPECT_EQ(t.ListaTaxas.primeiro()->DescontoTipo[0], 10.0);
    EXPECT_EQ(t.TotalDescontosLinhas, 10.0);
    // Type 35 at rate 13 leaves VAT at 0 and the net at the price, and it opens no 13% bracket.
    insere(h, {35, 13, 4, 0, 1, "", 0});
    EXPECT_EQ(t.LinhaIva, 0.0);
    EXPECT_EQ(t.LinhaPrecoLiquido, 4.0);
    EXPECT_EQ(t.ListaTaxas.quantos(), 1u);  // an adjustment makes no bracket
    EXPECT_EQ(LibertaTotais(h), 0);
}

TEST(TotaisLinha, IgnoredLineTypesLeaveTheRecordByteForByte) {
    const int32_t h = novo(5, 2, 0, 2, 2);
    for (const LinhaTeste &l : kFatura) insere(h, l);
    const sumlib::Totais &t = registo(h);
    const sumlib::Spread s0 = t;
    const sumlib::Condicoes c0 = t;
    const sumlib::UltimaLinha u0 = t;
    const A a0 = t;
    const std::size_t n0 = t.ListaTaxas.quantos();
    // 65546 has 10 as its low 16 bits, yet it is ignored too, so line types are not cut to 16 bits
    // the way RegIva is.
    for (int32_t tipo : {-10, 0, 9, 42, 45, 60, 69, 71, 89, 91, 99, 100, 65546, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(tipo);
        // Rate 7 and code "NOVA" are new to the record, so any bracket the line made would change
        // the count.
        insere(h, {tipo, 7, 10, 0, 1, "NOVA", 5});
        // Each base part is compared byte for byte against its copy taken before this loop, so a
        // single changed bit fails.
        EXPECT_EQ(std::memcmp(&s0, static_cast<const sumlib::Spread *>(&t), sizeof s0), 0);
        EXPECT_EQ(std::memcmp(&c0, static_cast<const sumlib::Condicoes *>(&t), sizeof c0), 0);
        EXPECT_EQ(std::memcmp(&u0, static_cast<const sumlib::UltimaLinha *>(&t), sizeof u0), 0);
        EXPECT_EQ(std::memcmp(&a0, static_cast<const A *>(&t), sizeof a0), 0);
        EXPECT_EQ(t.ListaTaxas.quantos(), n0);
    }
    EXPECT_EQ(LibertaTotais(h), 0);
}

/* ---- brackets ---- */

TEST(TotaisEscaloes, OrderedByRateWhateverTheInsertionOrder) {
    const int32_t h = novo(0, 0, 0, 2, 2);
    // The 13% rate is inserted twice, under types 10 and 11, so there are three brackets.
    // Positions run from 1, and 0 or any position past the end gives nullptr.
    insere(h, {10, 23, 1, 0, 1, "A", 0});
    insere(h, {10, 6, 2, 0, 1, "B", 0});
    insere(h, {10, 13, 3, 0, 1, "C", 0});
    insere(h, {11, 13, 4, 0, 1, "D", 0});
    const sumlib::Escaloes &l = registo(h).ListaTaxas;
    ASSERT_EQ(l.quantos(), 3u);
    EXPECT_EQ(l.escalao(1)->Taxa, 6.0);
    EXPECT_EQ(l.escalao(2)->Taxa, 13.0);
    EXPECT_EQ(l.escalao(3)->Taxa, 23.0);
    EXPECT_EQ(l.escalao(4), nullptr);
    EXPECT_EQ(l.escalao(0), nullptr);
    // Both 13% lines share one bracket: 3 in LiquidoTipo[0] from type 10 and 4 in LiquidoTipo[1]
    // from type 11.
    EXPECT_EQ(l.escalao(2)->LiquidoTipo[0], 3.0);
    EXPECT_EQ(l.escalao(2)->LiquidoTipo[1], 4.0);
    EXPECT_STREQ(l.escalao(2)->CodIva, "C");  // the creator's code stays
    EXPECT_EQ(LibertaTotais(h), 0);
}

TEST(TotaisEscaloes, RatesCompareExactlyAndZeroesAreOne) {
    const int32_t h = novo(0, 0, 0, 2, 2);
    insere(h, {10, 23, 1, 0, 1, "", 0});
    insere(h, {10, 23.0000001, 1, 0, 1, "", 0});
    // -0.0 == 0.0, so these two lines share a bracket. It keeps the first line's sign, sorts below
    // 23, and its LiquidoTipo[0] sums to 2.
    insere(h, {10, -0.0, 1, 0, 1, "", 0});
    insere(h, {10, 0.0, 1, 0, 1, "", 0});
    const sumlib::Escaloes &l = registo(h).ListaTaxas;
    ASSERT_EQ(l.quantos(), 3u);
    EXPECT_TRUE(std::signbit(l.escalao(1)->Taxa));  // the creator's -0.0
    EXPECT_EQ(l.escalao(1)->LiquidoTipo[0], 2.0);
    EXPECT_EQ(l.escalao(2)->Taxa, 23.0);
    EXPECT_EQ(l.escalao(3)->Taxa, 23.0000001);
    EXPECT_EQ(LibertaTotais(h), 0);
}

TEST(TotaisEscaloes, CodesAreCutToSevenCharacters) {
    const int32_t h = novo(0, 0, 0, 2, 2);
    insere(h, {10, 23, 1, 0, 1, "ABCDEFGHIJKLMNOP", 0});
    insere(h, {10, 6, 1, 0, 1, nullptr, 0});
    const sumlib::Escaloes &l = registo(h).ListaTaxas;
    // The 6% bracket sorts first, so position 2 holds the 23% code: seven characters and a
    // terminator in eight bytes.
    EXPECT_EQ(std::memcmp(l.escalao(2)->CodIva, "ABCDEFG\0", 8), 0);
    // A null code is stored as eight zero bytes.
    EXPECT_EQ(std::memcmp(l.escalao(1)->CodIva, "\0\0\0\0\0\0\0\0", 8), 0);
    EXPECT_EQ(LibertaTotais(h), 0);
}

/* The list a walk from the head builds: post where the rate is equal, put a
   new bracket in front of the first greater one, else at the end.  A NaN
   equals nothing and is greater than nothing. */
struct Passeio {
    struct No {
        double taxa;
        double soma;
    };
    std::vector<No> lista;
    void lanca(double taxa, double valor) {
        for (std::size_t i = 0; i < lista.size(); ++i) {
            // With ==, -0.0 and 0.0 meet in one node. A NaN node matches no rate and is greater
            // than none, so a walk passes over it, and each NaN rate is appended at the end.
            if (lista[i].taxa == taxa) {
                lista[i].soma += valor;
                return;
            }
            if (lista[i].taxa > taxa) {
                lista.insert(lista.begin() + static_cast<std::ptrdiff_t>(i), No{taxa, valor});
                return;
            }
        }
        lista.push_back(No{taxa, valor});
    }
};

// The same lines go both to the library's own insert_linha on a local record and to the Passeio
// model, and the two lists must match node for node.
TEST(TotaisEscaloes, SameListAsAWalkOnRandomRatesWithNaNAndZeroes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double pool[] = {nan, 0.0, -0.0, 6, 13, 23, 23.0000001, -5, inf, -inf, 1e300, 5e-324, 12.5, 100};
    std::mt19937 gen(20240611);
    for (int volta = 0; volta < 200; ++volta) {
        sumlib::Totais t{};
        sumlib::inicializa(t, 0, 0, 0, 0, 2, 2);
        Passeio passeio;
        const int n = 1 + static_cast<int>(gen() % 60);
        for (int i = 0; i < n; ++i) {
            // One rate in three is k / 4 for k from 0 to 49, so rates repeat often. The others
            // come from the pool of zeroes, NaN, infinities and extremes.
            const double taxa =
                gen() % 3 == 0 ? std::ldexp(static_cast<double>(gen() % 50), -2) : pool[gen() % std::size(pool)];
            const double valor = static_cast<double>(i + 1);
            // A type-80 line posts its value to LiquidoDiferencasCalculos, so each bracket's sum
            // can be compared with the model's.
            sumlib::insere_linha(t, sumlib::Linha{80, taxa, valor, 0, 1, "", 0});
            passeio.lanca(taxa, valor);
        }
        ASSERT_EQ(t.ListaTaxas.quantos(), passeio.lista.size());
        const sumlib::EscalaoIva *e = t.ListaTaxas.primeiro();
        for (const Passeio::No &no : passeio.lista) {
            ASSERT_NE(e, nullptr);
            // Rates are compared by their bits, so each node must keep the sign of zero, or the
            // NaN, of the line that created it.
            EXPECT_EQ(bits(e->Taxa), bits(no.taxa));
            // The values are small whole numbers, so their sums are exact and == is enough.
            EXPECT_EQ(e->LiquidoDiferencasCalculos, no.soma);
            e = e->Seguinte;
        }
        EXPECT_EQ(e, nullptr);
    }
}

/* ---- calculation ---- */

TEST(TotaisCalculo, DocumentsGiveTheirTotalsBitForBit) {
    for (const Documento &d : kDocumentos) {
        SCOPED_TRACE(d.nome);
        const int32_t h = monta(d);
        expect_totais(le(h), d.totais);
        const sumlib::Escaloes &l = registo(h).ListaTaxas;
        ASSERT_EQ(l.quantos(), d.escaloes.size());
        int n = 1;
        for (const Escalao &e : d.escaloes) {
            // Bracket positions start at 1, in the same order as the document's escaloes.
            EXPECT_TRUE(mesmos_bits(l.escalao(n)->Taxa, e.taxa)) << n;
            EXPECT_TRUE(mesmos_bits(sumlib::iva_escalao(*l.escalao(n)), e.iva)) << n;
            EXPECT_TRUE(mesmos_bits(sumlib::incidencia_escalao(*l.escalao(n)), e.incidencia)) << n;
            ++n;
        }
        EXPECT_EQ(LibertaTotais(h), 0);
    }
}

TEST(TotaisCalculo, VatIsWorkedOutPerArticleTypeFromTheNetValues) {
    struct {
        int32_t tipo2;
        double preco, iva_tipo10, iva_tipo11, total;
    } const casos[] = {{10, 0.05, 0.02, 0.0, 0.02}, {11, 0.05, 0.01, 0.01, 0.02}, {11, 0.06, 0.01, 0.01, 0.02}};
    for (const auto &c : casos) {
        const int32_t h = novo(0, 0, 0, 2, 2);
        insere(h, {10, 23, c.preco, 0, 1, "", 0});
        insere(h, {c.tipo2, 23, c.preco, 0, 1, "", 0});
        EXPECT_EQ(CalculaTotais(h), 0);
        EXPECT_TRUE(mesmos_bits(TotalIvaArtigos(h, 10), c.iva_tipo10));
        EXPECT_TRUE(mesmos_bits(TotalIvaArtigos(h, 11), c.iva_tipo11));
        EXPECT_TRUE(mesmos_bits(TotalIva(h), c.total));
        EXPECT_EQ(LibertaTotais(h), 0);
    }
}

TEST(TotaisCalculo, AnAdvanceLowersTheAmountToPayByItsValueAndVat) {
    const int32_t h = novo(0, 0, 0, 2, 2);
    insere(h, {10, 23, 500, 0, 1, "", 0});
    CalculaTotais(h);
    // 500 plus 23% is 615.
    EXPECT_EQ(TotalAPagar(h), 615.0);
    insere(h, {90, 23, 100, 0, 1, "", 0});
    CalculaTotais(h);
    // The advance of 100 at 23% takes off 100 + 23 = 123. TotalIva drops from 115 to 92, and
    // CalculaTotais can be called again after more lines.
    EXPECT_EQ(TotalAPagar(h), 615.0 - 123.0);
    EXPECT_EQ(TotalIVAAdiantamentos(h), 23.0);
    EXPECT_EQ(TotalIva(h), 92.0);
    EXPECT_EQ(LibertaTotais(h), 0);
}

TEST(TotaisCalculo, RunningItAgainAndAfterMoreLinesGivesTheSameBits) {
    for (const Documento &d : kDocumentos) {
        SCOPED_TRACE(d.nome);
        const int32_t h = novo(d.dc, d.df, d.reg_iva, d.arred_valores, d.arred_iva);
        for (const LinhaTeste &l : d.linhas) {
            insere(h, l);
            // Calculating after every line and once more at the end must give the same bits as one
            // calculation, so CalculaTotais must not add onto earlier results.
            CalculaTotais(h);
        }
        CalculaTotais(h);
        expect_totais(le(h), d.totais);
        EXPECT_EQ(LibertaTotais(h), 0);
    }
}

TEST(TotaisCalculo, InicializaStartsANewDocumentInTheSameRecord) {
    const Documento &d = kDocumentos[0];
    const int32_t h = monta(kDocumentos[1]);
    // The record keeps document 1's lines and totals until this call. Reinitialising clears its
    // brackets and totals, and -1 below is the no-bracket answer.
    EXPECT_EQ(InicializaTotais(h, d.dc, d.df, d.reg_iva, 0, d.arred_valores, d.arred_iva), 1);
    EXPECT_EQ(registo(h).ListaTaxas.primeiro(), nullptr);
    EXPECT_EQ(TotalAPagar(h), 0.0);
    EXPECT_EQ(IncidenciaVendas(h), -1.0);
    for (const LinhaTeste &l : d.linhas) insere(h, l);
    CalculaTotais(h);
    expect_totais(le(h), d.totais);
    EXPECT_EQ(LibertaTotais(h), 0);
}

TEST(TotaisCalculo, TipoDescChangesNothing) {
    Totais com[2];
    for (int i = 0; i < 2; ++i) {
        const int32_t h = AlocaTotais();
        // TipoDesc 0 and -12345 must give identical totals bit for bit.
        InicializaTotais(h, 3, 1.5, 0, i == 0 ? 0 : -12345, 2, 2);
        for (const LinhaTeste &l : kFatura) insere(h, l);
        CalculaTotais(h);
        com[i] = le(h);
        LibertaTotais(h);
    }
    expect_totais(com[1], com[0]);
}

TEST(TotaisCalculo, AnEmptyRecordTotalsZero) {
    const int32_t h = novo(5, 2, 0, 2, 2);
    CalculaTotais(h);
    const Totais t = le(h);
    const auto *v = reinterpret_cast<const double *>(&t);
    // The last two fields, IncidenciaVendas and IncidenciaServicos, are left out here; with no
    // bracket they give -1.
    for (int i = 0; i < kCamposTotais - 2; ++i) EXPECT_TRUE(mesmos_bits(v[i], 0.0)) << kNomesTotais[i];
    EXPECT_EQ(IncidenciaVendas(h), -1.0);  // no bracket
    EXPECT_EQ(IncidenciaServicos(h), -1.0);
    LibertaTotais(h);
}

/* ---- queries ---- */

TEST(TotaisConsulta, TotalIvaArtigosPerTypeAndOutsideTheArticleTypes) {
    const int32_t h = monta(kDocumentos[0]);
    double soma = 0.0;
    // The sum runs over types 10 to 29 in order from 0.0, which must reproduce
    // TotalIvaTodosArtigos to the bit. Type t reads TotalIvaTipo[t - 10].
    for (int32_t tipo = 10; tipo <= 29; ++tipo) soma += TotalIvaArtigos(h, tipo);
    EXPECT_TRUE(mesmos_bits(TotalIvaTodosArtigos(h), soma));
    EXPECT_EQ(TotalIvaArtigos(h, 10), registo(h).TotalIvaTipo[0]);
    EXPECT_EQ(TotalIvaArtigos(h, 25), registo(h).TotalIvaTipo[15]);
    // Any type outside 10 to 29 gives -1.
    for (int32_t fora : {9, 30, 0, -1, INT32_MIN, INT32_MAX}) EXPECT_EQ(TotalIvaArtigos(h, fora), -1.0) << fora;
    LibertaTotais(h);
}

TEST(TotaisConsulta, IncidenciaCountsOnlyTheFirstBracket) {
    const int32_t h = novo(0, 0, 0, 2, 2);
    insere(h, {10, 23, 100, 0, 1, "", 0});
    insere(h, {12, 6, 40, 0, 1, "", 0});
    insere(h, {21, 6, 7, 0, 1, "", 0});
    // Only the lowest-rate bracket, 6%, counts: 40 from the type-12 line and 7 from the type-21
    // line. The 100 at 23% sits in bracket 2 and is not counted.
    EXPECT_EQ(IncidenciaVendas(h), 40.0);
    EXPECT_EQ(IncidenciaServicos(h), 7.0);
    LibertaTotais(h);
}

TEST(TotaisConsulta, LastLineGettersGiveValuesNotPercentages) {
    const int32_t h = novo(5, 2, 0, 2, 2);
    insere(h, {12, 23, 10, 10, 3, "", 0});
    // 1.35 is 5% of the 27 left after the article discount, not the 5 percent itself.
    EXPECT_EQ(DescontoCliente(h), 1.35);
    EXPECT_EQ(DescontoFinanceiro(h), 0.51);
    EXPECT_EQ(DescontoArtigo(h), 3.0);
    LibertaTotais(h);
}

}  // namespace
