/*
 * EAN-13 bar-code text.  Every character of the code is mapped by adding an
 * offset modulo 256; the offsets of the left half come from the first-digit
 * parity table, turned once into a table of offsets per first digit.
 */
#include "sumlib/ean13.h"

#include <array>

namespace sumlib {
namespace {

/* Ten rows of six letters: the number set (A or B) of the 2nd to 7th digits
   for each first digit. */
constexpr char kParidade[] = "AAAAAAAABABBAABBABAABBBAABAABBABBAABABBBAAABABABABABBAABBABA";
static_assert(sizeof kParidade == 61);

constexpr unsigned char kPrimeiro = 0x45;   // "0" -> "u"
constexpr unsigned char kConjuntoA = 0xF1;  // minus 15: "0" -> "!"
constexpr unsigned char kConjuntoB = 59;    // "0" -> "k"
constexpr unsigned char kConjuntoC = 0x31;  // "0" -> "a"

using Linha = std::array<unsigned char, 6>;

constexpr std::array<Linha, 10> kDeslocamentos = [] {
    std::array<Linha, 10> t{};
    for (std::size_t d = 0; d < 10; ++d)
        for (std::size_t i = 0; i < 6; ++i) t[d][i] = kParidade[d * 6 + i] == 'A' ? kConjuntoA : kConjuntoB;
    return t;
}();

/* Digit values of the check-digit sum: the character code minus that of
   "0", wrapping as an unsigned 32-bit value for codes below it. */
uint32_t valor(unsigned char c) { return static_cast<uint32_t>(c) - static_cast<uint32_t>('0'); }

unsigned char soma(unsigned char c, unsigned char deslocamento) { return static_cast<unsigned char>(c + deslocamento); }

}  // namespace

std::size_t ean13(const char *codigo, char *out) {
    if (out == nullptr) return 0;
    out[0] = '\0';
    if (codigo == nullptr) return 0;
    std::size_t n = 0;
    while (n < 14 && codigo[n] != '\0') ++n;
    if (n != 12 && n != 13) return 0;
    const auto *c = reinterpret_cast<const unsigned char *>(codigo);

    uint32_t controlo;
    if (n == 13) {
        controlo = valor(c[12]);
    } else {
        uint32_t s = 0;
        for (std::size_t i = 0; i < 12; i += 2) s += valor(c[i]) + 3 * valor(c[i + 1]);
        const uint32_t r = s % 10;
        controlo = r == 0 ? 0 : 10 - r;
    }

    // A first character that is not a digit has no parity row: set A.
    const uint32_t primeiro = valor(c[0]);
    const Linha &linha = kDeslocamentos[primeiro < 10 ? primeiro : 0];

    unsigned char *o = reinterpret_cast<unsigned char *>(out);
    o[0] = soma(c[0], kPrimeiro);
    o[1] = '<';
    for (std::size_t i = 0; i < 6; ++i) o[2 + i] = soma(c[1 + i], linha[i]);
    o[8] = '=';
    for (std::size_t i = 0; i < 5; ++i) o[9 + i] = soma(c[7 + i], kConjuntoC);
    o[14] = static_cast<unsigned char>('a' + controlo);
    o[15] = '<';
    o[16] = '\0';
    return 16;
}

int32_t ean_left(int32_t primeiro, int32_t posicao) {
    if (primeiro < 0 || primeiro > 9 || posicao < 2 || posicao > 7) return 33;
    return kParidade[primeiro * 6 + (posicao - 2)] == 'A' ? 33 : 107;
}

}  // namespace sumlib
