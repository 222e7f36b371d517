/* The host application's records: document values, VAT code block and
   last-line values, written at their byte offsets and nowhere else. */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sumlib.h"
#include "tests/sumlib/totais_documentos.h"

namespace {

using namespace totais_teste;

// Fill byte for bytes that must stay unwritten. kValores marks the end of the values block, since
// bytes from 216 on must keep the fill. kCodigos is the size of the codes block.
constexpr unsigned char kSujo = 0xEE;
constexpr std::size_t kValores = 216;
constexpr std::size_t kCodigos = 12;

// Allocates, initialises with flag 0 and rounding 2 and 2, inserts every line and calculates. The
// caller must free the handle that is returned.
int32_t monta(double dc, double df, int32_t reg_iva, const std::vector<LinhaTeste> &linhas) {
    const int32_t h = AlocaTotais();
    InicializaTotais(h, dc, df, reg_iva, 0, 2, 2);
    for (const LinhaTeste &l : linhas)
        InsereLinha(h, l.tipo, l.iva, l.pr_unit, l.desc_art, l.qnt, l.cod_iva, l.despesas);
    CalculaTotais(h);
    return h;
}

// Reads eight bytes at any offset into a double through memcpy, which has no alignment requirement
// on the buffer.
double le(const std::vector<unsigned char> &r, std::size_t offset) {
    double v;
    std::memcpy(&v, r.data() + offset, sizeof v);
    return v;
}

struct Campo {
    std::size_t offset;
    double valor;
};

// linhas is a reference, so each case points at a table such as kFatura or kUmaLinha that must
// outlive kCasos. slot0 is the expected code in the first slot of the codes block.
struct CasoValores {
    const char *nome;
    double dc, df;
    int32_t reg_iva;
    const std::vector<LinhaTeste> &linhas;
    std::vector<Campo> campos;
    const char *slot0;
};

// Any offset from 136 on that a case leaves out must read 0.0. In the one-line cases offset 8 is
// the net value plus the 0.51 financial discount: 25.14 + 0.51 = 25.65, or 20.44 + 0.51 = 20.95.
// Offset 136 adds the VAT: 25.14 + 5.78 = 30.92. Offset 208 is 3 + 1.35 + 0.51.
const CasoValores kCasos[] = {
    {"invoice, prices exclude VAT",
     3,
     1.5,
     0,
     kFatura,
     {{8, 39863.75},
      {16, 3521.27},
      {24, 2.84},
      {32, 6.0},
      {40, 3.7},
      {48, 3.5700000000000003},
      {56, 0.03},
      {64, 0.01},
      {136, 42791.82},
      {144, 12.35},
      {152, 99.99000000000001},
      {160, 597.9900000000001},
      {168, 0.7000000000000001},
      {176, 100.0},
      {184, 23.0},
      {192, 4284.889999999999},
      {200, 1233.0},
      {208, 6119.129999999999}},
     "IS"},
    {"invoice, prices include VAT",
     3,
     1.5,
     1,
     kFatura,
     {{8, 36670.7},
      {16, 3193.05},
      {24, 2.31},
      {32, 5.66},
      {40, 0.8000000000000003},
      {48, 2.9},
      {56, 0.019999999999999997},
      {64, 0.01},
      {136, 39281.13},
      {144, 10.04},
      {152, 94.33000000000001},
      {160, 597.9900000000001},
      {168, 0.7000000000000001},
      {176, 100.0},
      {184, 18.7},
      {192, 4284.889999999999},
      {200, 1233.0},
      {208, 6119.129999999999}},
     "IS"},
    {"one line, VAT excluded: financial discount added back",
     5,
     2,
     0,
     kUmaLinha,
     {{8, 25.650000000000002},
      {16, 5.78},
      {136, 30.92},
      {160, 0.51},
      {192, 3.0},
      {200, 1.35},
      {208, 4.859999999999999}},
     ""},
    {"one line, VAT included",
     5,
     2,
     1,
     kUmaLinha,
     {{8, 20.950000000000003}, {16, 4.7}, {136, 25.14}, {160, 0.51}, {192, 3.0}, {200, 1.35}, {208, 4.859999999999999}},
     ""},
};

// Both buffers run past their blocks: 16 extra bytes of kSujo after the values and 4 of 0xAA after
// the codes. Any write outside the block therefore shows up.
TEST(TotaisRegistos, DocumentValuesAtTheirOffsetsAndNowhereElse) {
    for (const CasoValores &c : kCasos) {
        SCOPED_TRACE(c.nome);
        const int32_t h = monta(c.dc, c.df, c.reg_iva, c.linhas);
        std::vector<unsigned char> valores(kValores + 16, kSujo), codigos(kCodigos + 4, 0xAA);
        ASSERT_EQ(ValoresTotaisDocumento(h, valores.data(), reinterpret_cast<char *>(codigos.data())), 1);
        std::vector<bool> escrito(valores.size(), false);
        for (std::size_t o = 8; o < 136; ++o) escrito[o] = true;
        for (const Campo &f : c.campos) {
            EXPECT_TRUE(mesmos_bits(le(valores, f.offset), f.valor)) << f.offset;
            for (std::size_t o = f.offset; o < f.offset + 8; ++o) escrito[o] = true;
        }
        // Bytes 72 to 135 are always zeroed, even when the case sets fields from 8 to 64.
        for (std::size_t o = 72; o < 136; ++o) EXPECT_EQ(valores[o], 0) << o;
        for (std::size_t o = 136; o < kValores; o += 8) {  // fields this case leaves 0
            if (!escrito[o]) {
                EXPECT_TRUE(mesmos_bits(le(valores, o), 0.0)) << o;
            }
        }
        // The first eight bytes are never written.
        for (std::size_t o = 0; o < 8; ++o) EXPECT_EQ(valores[o], kSujo) << o;
        for (std::size_t o = kValores; o < valores.size(); ++o) EXPECT_EQ(valores[o], kSujo) << o;

        // The code is cut to two characters, and the aggregate initialisation zero-fills the other
        // ten bytes. An empty slot0 expects twelve zero bytes.
        const char esperado[kCodigos] = {c.slot0[0], c.slot0[0] ? c.slot0[1] : '\0'};
        EXPECT_EQ(std::memcmp(codigos.data(), esperado, kCodigos), 0);
        // The four guard bytes past the codes block keep their 0xAA.
        for (std::size_t o = kCodigos; o < codigos.size(); ++o) EXPECT_EQ(codigos[o], 0xAA);
        EXPECT_EQ(LibertaTotais(h), 0);
    }
}

// Rate 6 is lower than 23, so its "R" takes slot 0 rather than "NOR". A later line at rate 5 takes
// the slot without a new CalculaTotais, and "LONGO" is cut to "LO" followed by ten zero bytes.
TEST(TotaisRegistos, TheCodeOfTheLowestRateGoesToSlotZeroCutToTwo) {
    const int32_t h = monta(0, 0, 0, {{10, 23, 1, 0, 1, "NOR", 0}, {10, 6, 1, 0, 1, "R", 0}});
    std::vector<unsigned char> valores(kValores), codigos(kCodigos, 0xAA);
    auto *c = reinterpret_cast<char *>(codigos.data());
    ValoresTotaisDocumento(h, valores.data(), c);
    EXPECT_STREQ(c, "R");
    InsereLinha(h, 10, 5, 1, 0, 1, "LONGO", 0);
    ValoresTotaisDocumento(h, valores.data(), c);
    EXPECT_EQ(std::memcmp(c, "LO\0\0\0\0\0\0\0\0\0\0", kCodigos), 0);
    EXPECT_EQ(LibertaTotais(h), 0);
}

// Handle 0 and a freed handle both answer 0. Only bytes 8 to 135 of the values are zeroed, while
// the whole codes block is zeroed.
TEST(TotaisRegistos, WithoutARecordTheOutputsAreOnlyCleared) {
    const int32_t h = AlocaTotais();
    LibertaTotais(h);
    for (int32_t sem : {0, h}) {
        std::vector<unsigned char> valores(kValores, kSujo), codigos(kCodigos, 0xAA);
        EXPECT_EQ(ValoresTotaisDocumento(sem, valores.data(), reinterpret_cast<char *>(codigos.data())), 0);
        for (std::size_t o = 0; o < kValores; ++o) EXPECT_EQ(valores[o], o >= 8 && o < 136 ? 0 : kSujo) << o;
        for (unsigned char b : codigos) EXPECT_EQ(b, 0);
    }
}

// A type-35 line forms no bracket, so no code reaches slot 0 even though the call succeeds.
TEST(TotaisRegistos, NoBracketLeavesSlotZeroEmpty) {
    const int32_t h = monta(0, 0, 0, {{35, 23, 1, 0, 1, "AJ", 0}});
    std::vector<unsigned char> valores(kValores), codigos(kCodigos, 0xAA);
    EXPECT_EQ(ValoresTotaisDocumento(h, valores.data(), reinterpret_cast<char *>(codigos.data())), 1);
    for (unsigned char b : codigos) EXPECT_EQ(b, 0);
    EXPECT_EQ(LibertaTotais(h), 0);
}

// Seven doubles from offset 0 are followed by eight guard bytes. With VAT included, 25.3 is 30 -
// 4.7, and the net 20.44 is 25.3 - 3 - 1.35 - 0.51. The sixth slot holds the 0.25 passed as the
// last line field in both cases.
TEST(TotaisRegistos, LastLineValues) {
    struct {
        int32_t reg_iva;
        double esperado[7];
    } const casos[] = {
        {0, {30.0, 3.0, 1.35, 0.51, 25.139999999999997, 0.25, 5.78}},
        {1, {25.3, 3.0, 1.35, 0.51, 20.439999999999998, 0.25, 4.7}},
    };
    for (const auto &c : casos) {
        const int32_t h = monta(5, 2, c.reg_iva, {{12, 23, 10, 10, 3, "", 0.25}});
        std::vector<unsigned char> r(56 + 8, kSujo);
        ASSERT_EQ(ValoresUltimaLinha(h, r.data()), 1);
        for (std::size_t i = 0; i < 7; ++i) EXPECT_TRUE(mesmos_bits(le(r, i * 8), c.esperado[i])) << i;
        for (std::size_t o = 56; o < r.size(); ++o) EXPECT_EQ(r[o], kSujo);
        EXPECT_EQ(LibertaTotais(h), 0);
    }
}

}  // namespace
