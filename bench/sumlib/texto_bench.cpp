/* Amounts in words and EAN-13 text, each against the plainest direct
   implementation of the same rules: words built by std::string
   concatenation, and the EAN-13 parity row found by searching texts on
   every call.  Both sides must give the same texts; each benchmark checks
   that once before it times anything. */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frame/rounding.h"
#include "sumlib/ean13.h"
#include "sumlib/extenso.h"

namespace {

/* ---- amounts in words, written out plainly ---- */

std::string plain_unidades(int n) {
    // Index 0 is empty so a zero digit adds no word; any n outside 1 to 9 also gives the empty
    // text.
    static const char *const w[] = {"", "um", "dois", "tr\xEAs", "quatro", "cinco", "seis", "sete", "oito", "nove"};
    return n >= 1 && n <= 9 ? w[n] : "";
}

std::string plain_dezenas(int n) {
    static const char *const teens[] = {"dez",    "onze",      "doze",      "treze",   "catorze",
                                        "quinze", "dezasseis", "dezassete", "dezoito", "dezanove"};
    static const char *const tens[] = {"",          "",         "vinte",   "trinta",  "quarenta",
                                       "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
    // Splits n into tens and units. For example, 47 gives t = 4 and u = 7, which becomes "quarenta
    // e sete". A value of 0 to 9 falls through to the units.
    const int t = n / 10, u = n - 10 * t;
    if (t == 0) return plain_unidades(u);
    // For 10 to 19, the unit digit indexes the teens table directly.
    if (t == 1) return teens[u];
    if (t < 2 || t > 9) return "";
    std::string s = tens[t];
    if (u > 0) s = s + " e " + plain_unidades(u);
    return s;
}

std::string plain_centenas(int n) {
    static const char *const hundreds[] = {"",           "",           "duzentos",   "trezentos",  "quatrocentos",
                                           "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};
    // Splits n into hundreds and a remainder below 100. Exactly 100 gives "cem". For 101 to 199,
    // "cento e " is put before the remainder, so 125 gives "cento e vinte e cinco".
    const int h = n / 100, r = n - 100 * h;
    if (h == 0) return plain_dezenas(r);
    if (h == 1) return r == 0 ? std::string("cem") : "cento e " + plain_dezenas(r);
    if (h < 2 || h > 9) return "";
    std::string s = hundreds[h];
    if (r > 0) s = s + " e " + plain_dezenas(r);
    return s;
}

// Builds the text by repeated std::string concatenation, which is the cost the benchmark measures
// against sumlib::extenso.
std::string plain_extenso(double valor, const char *moeda_int, const char *moeda_dec) {
    double i;
    const double f = std::modf(valor, &i);
    // The fraction is rounded to whole cents. Cents are written only when they fall in 1 to 99.
    const double c = std::floor(f * 100 + 0.5);
    // Billions, millions, thousands and units, each taken off the rest.
    double g[4], resto = i;
    const double por[4] = {1e9, 1e6, 1000, 1};
    // Each group is the floor of the rest over its power of a thousand, then taken off the rest.
    // For example, 1234567 gives the groups 0, 1, 234 and 567.
    for (int n = 0; n < 4; ++n) resto -= (g[n] = std::floor(resto / por[n])) * por[n];
    const double b = g[0], m = g[1], k = g[2], u = g[3];

    std::string s;
    if (b > 0)
        s = s + plain_centenas(static_cast<int>(b)) +
            (b == 1 ? " bili\xE3o"
                    : " bili\xF5"
                      "es");
    if (m > 0)
        s = s + (b > 0 ? ", " : "") + plain_centenas(static_cast<int>(m)) +
            (m == 1 ? " milh\xE3o"
                    : " milh\xF5"
                      "es");
    if (k > 0)
        s = s + (b > 0 || m > 0 ? ", " : "") +
            (k == 1 ? std::string("mil") : plain_centenas(static_cast<int>(k)) + " mil");
    if (u > 0) s = s + (b > 0 || m > 0 || k > 0 ? ", " : "") + plain_centenas(static_cast<int>(u));
    // " de " is used only when the thousands and units groups are both zero, as in 2000000, where
    // the millions end the number.
    if (i > 0) s = s + (k == 0 && u == 0 ? " de " : " ") + moeda_int;
    if (c > 0 && c <= 99) s = s + (i > 0 ? ", " : "") + plain_dezenas(static_cast<int>(c)) + " " + moeda_dec;
    s += ".";
    // The last comma becomes " e". For example, "duzentos escudos, dez centavos." becomes
    // "duzentos escudos e dez centavos.". The text always holds at least the full stop, so s[0]
    // exists.
    const auto comma = s.rfind(',');
    if (comma != std::string::npos) s.replace(comma, 1, " e");
    s[0] = static_cast<char>(sumlib::maiuscula(static_cast<unsigned char>(s[0])));
    return s;
}

/* Amounts in cents from 0.01 to 999999999999.99, spread evenly over the
   orders of magnitude, both ends included. */
const std::vector<double> &amounts() {
    // Built once, on the first call, and then shared by every benchmark. Both fixed ends are put
    // in before the random amounts.
    static const std::vector<double> v = [] {
        std::vector<double> out{0.01, 999999999999.99};
        uint64_t state = 88172645463325252ull;
        while (out.size() < 1024) {
            state ^= state << 13, state ^= state >> 7, state ^= state << 17;
            // The top 53 bits of the xorshift state, divided by 2 to the 53rd, give u in [0, 1).
            // The exponent u * 14 - 2 then spreads the amounts evenly over the orders of magnitude
            // from 0.01 upward.
            const double u = static_cast<double>(state >> 11) / 9007199254740992.0;
            const double x = frame::arredonda_a(std::pow(10.0, u * 14.0 - 2.0), 2);
            // Any rounded amount outside the range that extenso accepts is dropped, and the loop
            // draws another until there are 1024.
            if (x >= 0.01 && x <= sumlib::kExtensoMaximo) out.push_back(x);
        }
        return out;
    }();
    return v;
}

// Compares every amount once. A single differing text makes both word benchmarks skip with an
// error instead of timing anything.
bool same_words() {
    char out[sumlib::kExtensoBuffer];
    for (double x : amounts()) {
        sumlib::extenso(x, "escudos", "centavos", out);
        if (plain_extenso(x, "escudos", "centavos") != out) return false;
    }
    return true;
}

void BM_Extenso(benchmark::State &state) {
    if (!same_words()) return state.SkipWithError("texts differ from the plain version");
    const auto &in = amounts();
    char out[sumlib::kExtensoBuffer];
    // Every amount is one item. ClobberMemory after each call keeps the writes into out from being
    // merged or dropped.
    for (auto _ : state)
        for (double x : in) {
            benchmark::DoNotOptimize(sumlib::extenso(x, "escudos", "centavos", out));
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(state.iterations() * in.size());
}

void BM_Extenso_StringConcat(benchmark::State &state) {
    if (!same_words()) return state.SkipWithError("texts differ from the plain version");
    const auto &in = amounts();
    for (auto _ : state)
        for (double x : in) {
            std::string s = plain_extenso(x, "escudos", "centavos");
            benchmark::DoNotOptimize(s.data());
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(state.iterations() * in.size());
}

BENCHMARK(BM_Extenso);
BENCHMARK(BM_Extenso_StringConcat);

/* ---- EAN-13 text, written out plainly ---- */

void plain_ean13(const char *codigo, char *out) {
    static const char kDigits[] = "0123456789";
    static const char kParity[] = "AAAAAAAABABBAABBABAABBBAABAABBABBAABABBBAAABABABABABBAABBABA";
    out[0] = '\0';
    const std::size_t n = std::strlen(codigo);
    // Only 12- or 13-character codes are handled. Any other length leaves out as the empty text.
    if (n != 12 && n != 13) return;
    const auto *c = reinterpret_cast<const unsigned char *>(codigo);
    uint32_t check;
    // A 13-character code brings its own check digit.
    if (n == 13) {
        check = c[12] - static_cast<uint32_t>('0');
    } else {
        uint32_t sum = 0;
        // Weights alternate 1 and 3 from the first digit, and the check digit brings the sum up to
        // a multiple of ten. For example, a sum of 47 gives check 3, and a sum of 50 gives 0.
        for (int i = 0; i < 12; ++i) sum += (i % 2 == 0 ? 1u : 3u) * (c[i] - static_cast<uint32_t>('0'));
        check = sum % 10 == 0 ? 0 : 10 - sum % 10;
    }
    // The parity row is found by searching for the first digit on every call, with six table
    // entries per row. A first character that is not a digit falls back to the first row.
    const char *found = c[0] != 0 ? std::strchr(kDigits, c[0]) : nullptr;
    const char *row = found != nullptr ? kParity + 6 * (found - kDigits) : kParity;
    out[0] = static_cast<char>(c[0] + 0x45);
    out[1] = '<';
    for (int i = 0; i < 6; ++i) out[2 + i] = static_cast<char>(row[i] == 'A' ? c[1 + i] - 15 : c[1 + i] + 59);
    out[8] = '=';
    for (int i = 0; i < 5; ++i) out[9 + i] = static_cast<char>(c[7 + i] + 0x31);
    out[14] = static_cast<char>('a' + check);
    out[15] = '<';
    out[16] = '\0';
}

/* 12-digit codes, every first digit among them. */
const std::vector<std::string> &codes() {
    static const std::vector<std::string> v = [] {
        std::vector<std::string> out;
        uint64_t state = 2463534242ull;
        // The first digit cycles through i % 10, so all ten parity rows are exercised; the other
        // eleven digits come from xorshift.
        for (int i = 0; i < 1024; ++i) {
            std::string code;
            for (int d = 0; d < 12; ++d) {
                state ^= state << 13, state ^= state >> 7, state ^= state << 17;
                code += static_cast<char>('0' + (d == 0 ? i % 10 : static_cast<int>(state % 10)));
            }
            out.push_back(code);
        }
        return out;
    }();
    return v;
}

// Like same_words, any differing code makes both EAN-13 benchmarks skip.
bool same_bars() {
    char a[sumlib::kEan13Buffer], b[sumlib::kEan13Buffer];
    for (const std::string &code : codes()) {
        sumlib::ean13(code.c_str(), a);
        plain_ean13(code.c_str(), b);
        if (std::strcmp(a, b) != 0) return false;
    }
    return true;
}

// One loop serves both implementations, so only the function called differs between BM_Ean13 and
// BM_Ean13_ParitySearch.
template <class F>
void run_ean(benchmark::State &state, F ean) {
    if (!same_bars()) return state.SkipWithError("texts differ from the plain version");
    const auto &in = codes();
    char out[sumlib::kEan13Buffer];
    for (auto _ : state)
        for (const std::string &code : in) {
            ean(code.c_str(), out);
            benchmark::DoNotOptimize(out);
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(state.iterations() * in.size());
}

void BM_Ean13(benchmark::State &state) { run_ean(state, sumlib::ean13); }
void BM_Ean13_ParitySearch(benchmark::State &state) { run_ean(state, plain_ean13); }

BENCHMARK(BM_Ean13);
BENCHMARK(BM_Ean13_ParitySearch);

}  // namespace
