/*
 * Amounts in Portuguese words.  The text is assembled piece by piece
 * straight into the caller's buffer: constant words are copied with their
 * known lengths, so a call costs a few short copies and no allocation.
 */
#include "sumlib/extenso.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "frame/float_bits.h"
#include "frame/rounding.h"

namespace sumlib {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kUnidades[10] = {
    ""sv, "um"sv, "dois"sv, "tr\xEAs"sv, "quatro"sv, "cinco"sv, "seis"sv, "sete"sv, "oito"sv, "nove"sv,
};
/* 10 to 19, by the units digit. */
constexpr std::string_view kDezADezanove[10] = {
    "dez"sv,    "onze"sv,      "doze"sv,      "treze"sv,   "catorze"sv,
    "quinze"sv, "dezasseis"sv, "dezassete"sv, "dezoito"sv, "dezanove"sv,
};
/* By the tens digit, 2 to 9. */
constexpr std::string_view kDezenas[10] = {
    ""sv, ""sv, "vinte"sv, "trinta"sv, "quarenta"sv, "cinquenta"sv, "sessenta"sv, "setenta"sv, "oitenta"sv, "noventa"sv,
};
/* By the hundreds digit, 2 to 9; 1 has its own two forms. */
constexpr std::string_view kCentenas[10] = {
    ""sv,           ""sv,           "duzentos"sv,   "trezentos"sv,  "quatrocentos"sv,
    "quinhentos"sv, "seiscentos"sv, "setecentos"sv, "oitocentos"sv, "novecentos"sv,
};

constexpr std::string_view kBiliao = " bili\xE3o"sv;
constexpr std::string_view kBilioes =
    " bili\xF5"
    "es"sv;
constexpr std::string_view kMilhao = " milh\xE3o"sv;
constexpr std::string_view kMilhoes =
    " milh\xF5"
    "es"sv;
constexpr std::string_view kEntreGrupos = ", "sv;

/* Room for the longest cents words, "cinquenta e quatro". */
constexpr std::size_t kCentimosBuffer = 32;

char *put(char *out, std::string_view s) {
    std::memcpy(out, s.data(), s.size());
    return out + s.size();
}

/* A group handed to the word routines.  Outside the 32-bit range (and for
   NaN) it becomes INT32_MIN, as the x86 truncating conversion makes it,
   rather than an undefined conversion; the word routines give no words for
   it. */
int32_t grupo(double g) {
    if (!(g > -2147483649.0 && g < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(g);
}

/* A currency name's length, looked at no further than any text can use. */
std::size_t comprimento(const char *nome) {
    const void *fim = std::memchr(nome, 0, kExtensoBuffer);
    return fim != nullptr ? static_cast<std::size_t>(static_cast<const char *>(fim) - nome) : kExtensoBuffer;
}

bool tem_virgula(const char *nome, std::size_t n) { return std::memchr(nome, ',', n) != nullptr; }

/* Copies a name and notes its last comma, if it has one, as the last comma
   of the text so far. */
char *put_nome(char *out, const char *nome, std::size_t n, char *&ultima_virgula) {
    std::memcpy(out, nome, n);
    for (std::size_t i = n; i-- > 0;) {
        if (out[i] == ',') {
            ultima_virgula = out + i;
            break;
        }
    }
    return out + n;
}

/* Shares room among the two names once they do not both fit: each keeps at
   least half of it, or all it needs when that is less, so neither name is
   cut away to nothing by the other. */
void reparte(std::size_t sala, std::size_t &a, std::size_t &b) {
    if (a + b <= sala) return;
    a = std::min(a, std::max(sala / 2, sala - std::min(b, sala)));
    b = std::min(b, sala - a);
}

}  // namespace

char *unidades(char *out, int32_t n) {
    if (n < 1 || n > 9) return out;
    return put(out, kUnidades[n]);
}

char *dezenas(char *out, int32_t n) {
    const int32_t t = n / 10, u = n - 10 * t;
    if (t == 0) return unidades(out, u);
    if (t == 1) return put(out, kDezADezanove[u]);
    if (t < 2 || t > 9) return out;
    out = put(out, kDezenas[t]);
    return u > 0 ? unidades(put(out, " e "sv), u) : out;
}

char *centenas(char *out, int32_t n) {
    const int32_t h = n / 100, r = n - 100 * h;
    if (h == 0) return dezenas(out, r);
    if (h == 1) return r == 0 ? put(out, "cem"sv) : dezenas(put(out, "cento e "sv), r);
    if (h < 2 || h > 9) return out;
    out = put(out, kCentenas[h]);
    return r > 0 ? dezenas(put(out, " e "sv), r) : out;
}

unsigned char maiuscula(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
    }
}

std::size_t extenso(double valor, const char *moeda_int, const char *moeda_dec, char *out) {
    if (out == nullptr) return 0;
    if (moeda_int == nullptr) moeda_int = "";
    if (moeda_dec == nullptr) moeda_dec = "";

    double inteira;
    const double fraccao = frame::modf_bits(valor, inteira);
    const double centimos = frame::floor_bits(fraccao * 100 + 0.5);
    const double b = frame::floor_bits(inteira / 1e9);
    double r = inteira - b * 1e9;
    const double m = frame::floor_bits(r / 1e6);
    r = r - m * 1e6;
    const double k = frame::floor_bits(r / 1000);
    const double u = r - k * 1000;

    // The number words: at most four groups of 33 characters with their
    // names and separators, well inside the buffer whatever the amount.
    // The last comma of the whole text is followed as the text grows, so
    // that it need not be searched for at the end.
    char *p = out;
    char *ultima_virgula = nullptr;
    const auto entre_grupos = [&] {
        ultima_virgula = p;
        p = put(p, kEntreGrupos);
    };
    if (b > 0) {
        p = put(centenas(p, grupo(b)), b == 1 ? kBiliao : kBilioes);
    }
    if (m > 0) {
        if (b > 0) entre_grupos();
        p = put(centenas(p, grupo(m)), m == 1 ? kMilhao : kMilhoes);
    }
    if (k > 0) {
        if (b > 0 || m > 0) entre_grupos();
        p = k == 1 ? put(p, "mil"sv) : put(centenas(p, grupo(k)), " mil"sv);
    }
    if (u > 0) {
        if (b > 0 || m > 0 || k > 0) entre_grupos();
        p = centenas(p, grupo(u));
    }

    const bool com_inteira = inteira > 0;
    const std::string_view ligacao = k == 0 && u == 0 ? " de "sv : " "sv;
    const bool com_centimos = centimos > 0 && centimos <= 99;
    char palavras[kCentimosBuffer];
    const std::string_view centimos_palavras(
        palavras,
        com_centimos ? static_cast<std::size_t>(dezenas(palavras, static_cast<int32_t>(centimos)) - palavras) : 0);

    // Everything but the names, the stop included.
    const std::size_t fixo =
        static_cast<std::size_t>(p - out) + (com_inteira ? ligacao.size() : 0) +
        (com_centimos ? (com_inteira ? kEntreGrupos.size() : 0) + centimos_palavras.size() + 1 : 0) + 1;
    std::size_t a = com_inteira ? comprimento(moeda_int) : 0;
    std::size_t c = com_centimos ? comprimento(moeda_dec) : 0;
    const bool alguma_virgula = ultima_virgula != nullptr || (com_inteira && com_centimos) ||
                                tem_virgula(moeda_int, a) || tem_virgula(moeda_dec, c);
    // When there is a comma, one place stays free for its " e", even if
    // the cut then takes that comma away.
    const std::size_t limite = kExtensoBuffer - 1 - (alguma_virgula ? 1 : 0);
    if (fixo + a + c > limite) reparte(fixo < limite ? limite - fixo : 0, a, c);

    if (com_inteira) p = put_nome(put(p, ligacao), moeda_int, a, ultima_virgula);
    if (com_centimos) {
        if (com_inteira) entre_grupos();
        p = put_nome(put(put(p, centimos_palavras), " "sv), moeda_dec, c, ultima_virgula);
    }
    *p++ = '.';

    // The last comma of the whole text, names included, reads " e".
    if (ultima_virgula != nullptr) {
        std::memmove(ultima_virgula + 2, ultima_virgula + 1, static_cast<std::size_t>(p - ultima_virgula - 1));
        ultima_virgula[0] = ' ';
        ultima_virgula[1] = 'e';
        ++p;
    }
    *p = '\0';
    const std::size_t n = static_cast<std::size_t>(p - out);
    out[0] = static_cast<char>(maiuscula(static_cast<unsigned char>(out[0])));
    return n;
}

std::size_t para_extenso(double valor, const char *moeda_int, const char *moeda_dec, char *out) {
    if (out == nullptr) return 0;
    const double arredondado = frame::arredonda_a(valor, 2);
    if (arredondado > 0 && arredondado <= kExtensoMaximo) return extenso(arredondado, moeda_int, moeda_dec, out);
    out[0] = '\0';
    return 0;
}

uint32_t para_inteiro(double v) {
    // Truncation is defined only where the result is representable; -1 < v
    // < 0 truncates to 0.  Everything else, NaN included, reads as all ones.
    if (v > -1.0 && v < 4294967296.0) return static_cast<uint32_t>(v);
    return UINT32_MAX;
}

std::size_t para_texto(double v, char *out) {
    const auto fim = std::to_chars(out, out + kNumeroTextoBuffer - 1, para_inteiro(v)).ptr;
    *fim = '\0';
    return static_cast<std::size_t>(fim - out);
}

}  // namespace sumlib
