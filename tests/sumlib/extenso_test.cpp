/* Amounts in words and the number text: the core, the plain export, the
   proxy and the report functions through sumlib's table. */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

#include "sumlib/extenso.h"
#include "tests/support/engine.h"
#include "tests/support/exports.h"
#include "tests/support/heap.h"

namespace {

using testengine::Library;
using testengine::N;
using testengine::S;

using ExtensoFn = int32_t(UFAPI *)(double, const char *, const char *, char *);
using ProxyFn = const char *(UFAPI *)(double, const char *, const char *);

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Direct call with the default names. It checks that the returned count equals the string length,
// as in the bar-code tests.
std::string core(double valor, const char *inteira = "escudos", const char *centimos = "centavos") {
    char out[sumlib::kExtensoBuffer];
    const std::size_t n = sumlib::extenso(valor, inteira, centimos, out);
    EXPECT_EQ(n, std::strlen(out));
    return out;
}

/* The engine Number of an amount in cents: the report function divides it
   by 100, which gives back the nearest double to the amount. */
double cents_number(double valor) { return std::round(valor * 100.0); }

struct Case {
    double valor;
    const char *texto;
};

// Expected texts keep the library's joins as they are: the name is inserted unchanged, so "Um
// escudos" stays plural. Groups are joined by ", " and the last comma of the whole text becomes "
// e". That is why 2345 reads "mil e trezentos", while 2345.67, whose last comma sits before the
// cents, reads "mil, trezentos". "de" comes before the name only when a million or
// thousand-million group is followed by nothing else.
const Case kTable[] = {
    {1, "Um escudos."},
    {1.01, "Um escudos e um centavos."},
    {0.07, "Sete centavos."},
    {16, "Dezasseis escudos."},
    {21, "Vinte e um escudos."},
    {100, "Cem escudos."},
    {101, "Cento e um escudos."},
    {115, "Cento e quinze escudos."},
    {1000, "Mil escudos."},
    {1001, "Mil e um escudos."},
    {1100, "Mil e cem escudos."},
    {2345, "Dois mil e trezentos e quarenta e cinco escudos."},
    {2345.67, "Dois mil, trezentos e quarenta e cinco escudos e sessenta e sete centavos."},
    {21000, "Vinte e um mil escudos."},
    {1000000, "Um milh\xE3o de escudos."},
    {1000001, "Um milh\xE3o e um escudos."},
    {1001001, "Um milh\xE3o, mil e um escudos."},
    {2000000,
     "Dois milh\xF5"
     "es de escudos."},
    {1000000000, "Um bili\xE3o de escudos."},
    {2500000000,
     "Dois bili\xF5"
     "es e quinhentos milh\xF5"
     "es de escudos."},
    {1000000.5, "Um milh\xE3o de escudos e cinquenta centavos."},
    {1234567.89,
     "Um milh\xE3o, duzentos e trinta e quatro mil, quinhentos e sessenta e sete escudos e oitenta e nove "
     "centavos."},
    {999999999999.99,
     "Novecentos e noventa e nove bili\xF5"
     "es, novecentos e noventa e nove milh\xF5"
     "es, novecentos e noventa e "
     "nove mil, novecentos e noventa e nove escudos e noventa e nove centavos."},
    // Further words and joins.
    {3, "Tr\xEAs escudos."},
    {10, "Dez escudos."},
    {19.19, "Dezanove escudos e dezanove centavos."},
    {80.8, "Oitenta escudos e oitenta centavos."},
    {200, "Duzentos escudos."},
    {999, "Novecentos e noventa e nove escudos."},
    {1000000000.01, "Um bili\xE3o de escudos e um centavos."},
    {1001000000, "Um bili\xE3o e um milh\xE3o de escudos."},
    {2000002000,
     "Dois bili\xF5"
     "es e dois mil escudos."},
    {0.29, "Vinte e nove centavos."},
    {454454454454.54,
     "Quatrocentos e cinquenta e quatro bili\xF5"
     "es, quatrocentos e cinquenta e quatro milh\xF5"
     "es, "
     "quatrocentos e cinquenta e quatro mil, quatrocentos e cinquenta e quatro escudos e cinquenta e quatro "
     "centavos."},
};

// The plain export must return 1. The report function gets the amount in cents, because it divides
// its Number by 100.
TEST(Extenso, TableThroughEveryEntry) {
    Library lib(SUMLIB_PATH);
    const auto plain = lib.function<ExtensoFn>("extenso");
    const auto proxy = lib.function<ProxyFn>("CRUFLPROXY_ParaExtenso");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(proxy, nullptr);
    for (const Case &c : kTable) {
        SCOPED_TRACE(testing::Message() << std::to_string(c.valor));
        EXPECT_EQ(core(c.valor), c.texto);

        char out[sumlib::kExtensoBuffer];
        EXPECT_EQ(plain(c.valor, "escudos", "centavos", out), 1);
        EXPECT_STREQ(out, c.texto);
        EXPECT_STREQ(proxy(c.valor, "escudos", "centavos"), c.texto);

        // cents_number turns, for example, 2345.67 into 234567, which the report function divides
        // back to 2345.67.
        const auto r = lib.call("CRWParaExtenso", {N(cents_number(c.valor)), S("escudos"), S("centavos")});
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(r.text, c.texto);
    }
}

// 182 is the length of the number words and joins alone. With the 73 characters of names allowed
// later, it comes to 255, the most a 256-byte buffer holds with its terminator.
TEST(Extenso, LongestNumberWordsTake182Characters) { EXPECT_EQ(core(454454454454.54, "", "").size(), 182u); }

// Both wrappers round to cents before converting. Zero, negatives, NaN, infinities and amounts of
// 1e12 or more give the empty text instead of words.
TEST(Extenso, WrappersRoundToCentsFirst) {
    Library lib(SUMLIB_PATH);
    const auto proxy = lib.function<ProxyFn>("CRUFLPROXY_ParaExtenso");
    const struct {
        double number;  // engine Number
        const char *texto;
    } cases[] = {
        {0.4, ""},                             // 0.004 rounds to 0
        {0.5, "Um centavos."},                 // 0.005 rounds up to 0.01
        {100.5, "Um escudos."},                // 1.005 is stored below the half
        {99.5, "Um escudos."},                 // 0.995 rounds to 1; unrounded it gives "."
        {199.6, "Dois escudos."},              // 1.996 rounds to 2
        {99999999999999.0, kTable[22].texto},  // the largest amount in words
        {99999999999999.5, ""},                // rounds to 1e12
        {100000000000000.0, ""},
        {0, ""},
        {-0.0, ""},
        {-100, ""},
        {-0.4, ""},
        {kNaN, ""},
        {kInf, ""},
        {-kInf, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.number);
        const auto r = lib.call("CRWParaExtenso", {N(c.number), S("escudos"), S("centavos")});
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(r.text, c.texto);
        // The proxy takes the amount in currency units, so it gets the Number divided by 100.
        EXPECT_STREQ(proxy(c.number / 100.0, "escudos", "centavos"), c.texto);
    }
}

// Without the wrappers nothing is rounded or refused. An amount whose words are empty still gets
// the final period, so 0 and 0.995 give ".".
TEST(Extenso, DirectCallNeitherRoundsNorChecks) {
    EXPECT_EQ(core(0), ".");
    EXPECT_EQ(core(1.996), "Um escudos.");  // the cents come to 100 and are left out
    EXPECT_EQ(core(0.995), ".");
    EXPECT_EQ(core(1.005), "Um escudos.");
    EXPECT_EQ(core(0.015), "Dois centavos.");  // 0.015 * 100 + 0.5 is exactly 2
    // A negative amount is split literally: floor makes its thousands of
    // millions -1, which has no words, and leaves 999999995 behind.
    EXPECT_EQ(core(-5.3),
              "Novecentos e noventa e nove milh\xF5"
              "es, novecentos e noventa e nove mil e "
              "novecentos e noventa e cinco.");
    // NaN fills no group and leaves only the period.
    EXPECT_EQ(core(kNaN), ".");
    // Thousands of millions beyond 999 have no words, but keep their name.
    EXPECT_EQ(core(1000000000000.0),
              " bili\xF5"
              "es de escudos.");
    EXPECT_EQ(core(2000000000001.0),
              " bili\xF5"
              "es e um escudos.");
}

// Each of these amounts must still produce text that starts with the plural thousand-million name
// and stays inside the buffer.
TEST(Extenso, GroupsOutsideThirtyTwoBitsGiveNoWords) {
    // floor(I / 1e9) no longer fits an int32; the millions and thousands
    // are what is left of the split in doubles.
    for (double valor : {1e19, 1e300, std::numeric_limits<double>::max(), kInf}) {
        SCOPED_TRACE(valor);
        const std::string texto = core(valor);
        // rfind with a start of 0 only matches at the front, so this checks a prefix.
        EXPECT_EQ(texto.rfind(" bili\xF5"
                              "es",
                              0),
                  0u)
            << texto;
        EXPECT_LT(texto.size(), sumlib::kExtensoBuffer);
    }
}

// The comma replaced is the last one in the whole text, even inside a name. For example, "Um
// esc,udos." becomes "Um esc eudos.". With a cents name of "," the text "Sete ,." becomes "Sete
// e.".
TEST(Extenso, LastCommaOfTheWholeTextIsReplaced) {
    EXPECT_EQ(core(1, "esc,udos"), "Um esc eudos.");
    EXPECT_EQ(core(2345.67, "escudos", "cent,avos"),
              "Dois mil, trezentos e quarenta e cinco escudos, sessenta e sete cent eavos.");
    EXPECT_EQ(core(1001001, "a,b,c"), "Um milh\xE3o, mil, um a,b ec.");
    EXPECT_EQ(core(0.07, "escudos", ","), "Sete  e.");
}

// Empty and null names leave only the space before the period.
TEST(Extenso, NamesAreInsertedUnchanged) {
    EXPECT_EQ(core(2, "", ""), "Dois .");
    EXPECT_EQ(core(1000000.01, "euros", "c\xEAntimos"), "Um milh\xE3o de euros e um c\xEAntimos.");
    EXPECT_EQ(core(0.01, nullptr, nullptr), "Um .");
}

// The pairs cover ASCII letters, accented lower-case letters and Windows-1252 bytes that have no
// upper-case partner and so stay as they are.
TEST(Extenso, FirstCharacterUpperCasedInWindows1252) {
    const struct {
        unsigned char in, out;
    } cases[] = {
        {'a', 'A'},   {'z', 'Z'},   {'m', 'M'},   {'A', 'A'},   {'0', '0'},   {' ', ' '},   {'.', '.'},
        {0xE0, 0xC0}, {0xE3, 0xC3}, {0xE7, 0xC7}, {0xE9, 0xC9}, {0xEA, 0xCA}, {0xF5, 0xD5}, {0xFE, 0xDE},
        {0xF7, 0xF7}, {0xDF, 0xDF}, {0xB5, 0xB5}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F},
        {0xC3, 0xC3}, {0x8A, 0x8A}, {0x83, 0x83}, {0xAA, 0xAA},
    };
    for (const auto &c : cases) EXPECT_EQ(sumlib::maiuscula(c.in), c.out) << int(c.in);
}

// Each routine writes its words at out and returns the end of what it wrote, without a terminator.
// A value outside the routine's range writes nothing, as 0 and 10 do for unidades, and 100 and
// negatives do for dezenas.
TEST(Extenso, WordRoutines) {
    // clang-format off
    const struct {
        char *(*routine)(char *, int32_t);
        int32_t n;
        const char *words;
    } cases[] = {
        {sumlib::unidades, 0, ""},          {sumlib::unidades, 3, "tr\xEAs"},
        {sumlib::unidades, 10, ""},         {sumlib::unidades, -1, ""},
        {sumlib::dezenas, 7, "sete"},       {sumlib::dezenas, 14, "catorze"},
        {sumlib::dezenas, 17, "dezassete"}, {sumlib::dezenas, 40, "quarenta"},
        {sumlib::dezenas, 99, "noventa e nove"}, {sumlib::dezenas, 100, ""},
        {sumlib::dezenas, -15, ""},         {sumlib::centenas, 100, "cem"},
        {sumlib::centenas, 110, "cento e dez"}, {sumlib::centenas, 500, "quinhentos"},
        {sumlib::centenas, 606, "seiscentos e seis"}, {sumlib::centenas, 1000, ""},
        {sumlib::centenas, INT32_MIN, ""},  {sumlib::centenas, INT32_MAX, ""},
    };
    // clang-format on
    for (const auto &c : cases) {
        // The caller puts the terminator at the returned end; 64 bytes hold the longest words in
        // the table.
        char out[64];
        *c.routine(out, c.n) = '\0';
        EXPECT_STREQ(out, c.words) << c.n;
    }
}

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

TEST(Extenso, LongNamesAreCutToFitTheBuffer) {
    // The 182 characters of number words and joins of the longest amount.
    const std::string head =
        "Quatrocentos e cinquenta e quatro bili\xF5"
        "es, quatrocentos e cinquenta e quatro milh\xF5"
        "es, quatrocentos e cinquenta e quatro mil, quatrocentos e cinquenta e quatro ";
    // Builds the full expected text for 454454454454.54 with the given names, after they have been
    // cut.
    const auto longest = [&](const std::string &inteira, const std::string &centimos) {
        return head + inteira + " e cinquenta e quatro " + centimos + ".";
    };
    // Names of 307 and 308 characters, far beyond the 73 characters of room.
    const std::string inteira = "escudos" + repeat('x', 300), centimos = "centavos" + repeat('y', 300);

    // Both names long: the room left for them, 73, is shared, the integer
    // name getting the lower half.  Nothing is written past 256 bytes.
    char out[300];
    std::memset(out, 0x5A, sizeof out);
    // The 73 characters split into 36 for the integer name and 37 for the cents name, and the text
    // comes to 255 characters.
    EXPECT_EQ(sumlib::extenso(454454454454.54, inteira.c_str(), centimos.c_str(), out), 255u);
    EXPECT_EQ(std::string(out), longest(inteira.substr(0, 36), centimos.substr(0, 37)));
    // The bytes from kExtensoBuffer on must keep the fill, even though out is larger.
    for (std::size_t i = sumlib::kExtensoBuffer; i < sizeof out; ++i) ASSERT_EQ(out[i], 0x5A) << i;

    // A short name stays whole; the other takes the rest.
    EXPECT_EQ(core(454454454454.54, "esc", centimos.c_str()), longest("esc", centimos.substr(0, 70)));
    // A three-character name leaves 73 - 3 = 70 for the other.
    EXPECT_EQ(core(454454454454.54, inteira.c_str(), "cts"), longest(inteira.substr(0, 70), "cts"));

    // 73 characters of names fit; one more is cut from the longer half.
    EXPECT_EQ(core(454454454454.54, inteira.substr(0, 36).c_str(), centimos.substr(0, 37).c_str()),
              longest(inteira.substr(0, 36), centimos.substr(0, 37)));
    // At 37 and 37 the names total 74, one too many. It is the integer name that loses the
    // character, down to 36.
    EXPECT_EQ(core(454454454454.54, inteira.substr(0, 37).c_str(), centimos.substr(0, 37).c_str()),
              longest(inteira.substr(0, 36), centimos.substr(0, 37)));

    // Without any comma the whole room is the name's.
    EXPECT_EQ(core(1, inteira.c_str()), "Um " + inteira.substr(0, 251) + ".");
    // A null integer name with 0.5 gives only cents words. "Cinquenta " (10) + 244 + "." (1) =
    // 255.
    EXPECT_EQ(core(0.5, nullptr, centimos.c_str()), "Cinquenta " + centimos.substr(0, 244) + ".");
    // A comma inside a name keeps a place for its " e".
    EXPECT_EQ(core(1, ("a," + inteira).c_str()), "Um a e" + inteira.substr(0, 248) + ".");
    // One far beyond the cut is not looked for.
    EXPECT_EQ(core(1, (inteira + ",").c_str()), "Um " + inteira.substr(0, 251) + ".");
}

TEST(Extenso, LongNamesThroughTheReportFunction) {
    Library lib(SUMLIB_PATH);
    const std::string longo = repeat('n', 1000);
    // Numbers in cents, from the longest amount down to one cent; every result must come to 254 or
    // 255 characters.
    for (double number : {45445445445454.0, 100.0, 1.0, 99999999999999.0}) {
        const auto r = lib.call("CRWParaExtenso", {N(number), S(longo), S(longo)});
        EXPECT_EQ(r.error, 0);
        EXPECT_LE(r.text.size(), 255u) << number;
        EXPECT_GE(r.text.size(), 254u) << number;
    }
}

// With fewer than three parameters the call fails with error 6 and leaves its result untouched. A
// fourth parameter is ignored, and 100 cents still gives "Um escudos.".
TEST(Extenso, ReportFunctionNeedsAllThreeParameters) {
    Library lib(SUMLIB_PATH);
    for (const auto &args : {std::vector<testengine::Arg>{}, {N(100)}, {N(100), S("escudos")}}) {
        const auto r = lib.call("CRWParaExtenso", args);
        EXPECT_EQ(r.error, 6);
        EXPECT_TRUE(r.untouched);
    }
    const auto r = lib.call("CRWParaExtenso", {N(100), S("escudos"), S("centavos"), N(5)});
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.text, "Um escudos.");
}

// The Number is divided by 100 and truncated toward zero. A result from 0 to 4294967295 is written
// as its digits; any other result, and NaN or infinity, gives 4294967295. For example, 12345 gives
// 123.45, written "123", and -100 gives -1, which is out of range.
TEST(ParaTexto, ConvertsToUnsigned32BitsAndWritesDigits) {
    Library lib(SUMLIB_PATH);
    const struct {
        double number;  // engine Number
        const char *texto;
    } cases[] = {
        {12345, "123"},
        {-50, "0"},
        {-100, "4294967295"},
        {429496729600.0, "4294967295"},
        {0, "0"},
        {-0.0, "0"},
        {99, "0"},
        {-99.99, "0"},
        {199, "1"},
        {100000, "1000"},
        {429496729500.0, "4294967295"},
        {429496729599.0, "4294967295"},
        {429496729400.0, "4294967294"},
        {214748364800.0, "2147483648"},
        {-100.01, "4294967295"},
        {-1e300, "4294967295"},
        {1e300, "4294967295"},
        {kNaN, "4294967295"},
        {kInf, "4294967295"},
        {-kInf, "4294967295"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.number);
        const auto r = lib.call("CRWParaTexto", {N(c.number)});
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(r.text, c.texto);
    }
    // With no parameter the call fails with error 6.
    const auto r = lib.call("CRWParaTexto", {});
    EXPECT_EQ(r.error, 6);
    EXPECT_TRUE(r.untouched);
}

// The report function table must end with these three rows, right after CRWArredonda. Each row's
// function pointer must be the same address as the export of that name.
TEST(TextRows, DefinitionsTemplatesExamplesAndExports) {
    Library lib(SUMLIB_PATH);
    const struct {
        const char *name, *definition, *templ, *example;
    } rows[] = {
        {"CRWParaTexto", "String CRWParaTexto       ( Number )", "CRWParaTexto( !,  )", "\tCRWParaTexto ( Numero )"},
        {"CRWParaExtenso", "String CRWParaExtenso     ( Number, String, String )", "CRWParaExtenso( !, ,  )",
         "\tCRWParaExtenso ( Valor, DescMoedaInt, DescMoedaDec )"},
        {"CRWCodBarrasEAN13", "String CRWCodBarrasEAN13 ( String )", "CRWCodBarrasEAN13( ! )",
         "\tCRWCodBarrasEAN13 ( CodigoBarras )"},
    };
    const auto all = lib.rows();
    ASSERT_GE(all.size(), 4u);
    // The last three rows, in this order, right after CRWArredonda.
    EXPECT_EQ(all[all.size() - 4].name, "CRWArredonda");
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].name);
        const auto &row = all[all.size() - 3 + i];
        EXPECT_EQ(row.definition, rows[i].definition);
        EXPECT_EQ(row.templ, rows[i].templ);
        EXPECT_EQ(row.example, rows[i].example);
        EXPECT_EQ(reinterpret_cast<void *>(row.function), lib.symbol(rows[i].name));
    }
    // The plain routines and the proxies must be found as symbols.
    for (const char *name :
         {"extenso", exports::exported("EAN13", "_EAN13@8"), exports::exported("EAN_Left", "_EAN_Left@8"),
          "CRUFLPROXY_ParaExtenso", "CRUFLPROXY_CodBarrasEAN13"})
        EXPECT_NE(lib.symbol(name), nullptr) << name;
    // None of these names may be visible as a symbol of the library.
    for (const char *name : {"unidades", "dezenas", "centenas", "ParaExtenso", "CodBarrasEAN13"})
        EXPECT_EQ(lib.symbol(name), nullptr) << name;
}

/* Two threads in step.  The MinGW build of this test hung once under Wine;
   the text proxies take no lock, so the wait was std::barrier's, whose wait
   and wake go through the threads runtime there.  A spin on an atomic needs
   neither. */
class EnStep {
public:
    // A rendezvous for exactly two threads. The generation is read before arriving, so a bump made
    // by the other thread cannot be missed. The second arrival sees a count of 1, resets it and
    // bumps the generation, while the first spins until the generation changes. The count is reset
    // before the bump, so it is already 0 when the released thread arrives again.
    void arrive_and_wait() {
        const int geracao = geracao_.load();
        if (chegados_.fetch_add(1) == 1) {
            chegados_.store(0);
            geracao_.fetch_add(1);
            return;
        }
        while (geracao_.load() == geracao) std::this_thread::yield();
    }

private:
    // Arrivals in the current round, 0 or 1 between rounds.
    std::atomic<int> chegados_{0};
    // Rises by one each time both threads have met; waiters only compare it with the value they
    // read.
    std::atomic<int> geracao_{0};
};

// Each thread reads its proxy results only after both threads have called, so text shared between
// calls on different threads would show up as a mismatch. Each thread alternates between two work
// items, so its texts differ from round to round and from the other thread's.
TEST(Proxies, ThreadsCallingAtOnceEachKeepTheirOwnText) {
    Library lib(SUMLIB_PATH);
    const auto words = lib.function<ProxyFn>("CRUFLPROXY_ParaExtenso");
    const auto ean = lib.function<const char *(UFAPI *)(const char *)>("CRUFLPROXY_CodBarrasEAN13");
    const struct {
        double valor;
        const char *palavras, *codigo, *barras;
    } work[2][2] = {
        {{21, "Vinte e um escudos.", "590123412345", "z<*kl#$o=bcdefh<"},
         {0.07, "Sete centavos.", "123456789012", "v<#$o&qr=ijabci<"}},
        {{1001001, "Um milh\xE3o, mil e um escudos.", "000000000000", "u<!!!!!!=aaaaaa<"},
         {100, "Cem escudos.", "5901234123450", "z<*kl#$o=bcdefa<"}},
    };
    EnStep step;
    // Each thread adds only to its own slot, read after both threads are joined.
    int wrong[2] = {0, 0};
    auto run = [&](int id) {
        for (int round = 0; round < 200; ++round) {
            const auto &w = work[id][round % 2];
            const char *palavras = words(w.valor, "escudos", "centavos");
            const char *barras = ean(w.codigo);
            step.arrive_and_wait();  // both threads have called
            wrong[id] += std::strcmp(palavras, w.palavras) != 0;
            wrong[id] += std::strcmp(barras, w.barras) != 0;
            step.arrive_and_wait();  // both have looked before either calls again
        }
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    EXPECT_EQ(wrong[0], 0);
    EXPECT_EQ(wrong[1], 0);
}

TEST(Extenso, NoHeapAllocationPerCall) {
    if (!heap::kMeasurable) GTEST_SKIP() << "the C library cannot tell its heap in use";
    // The three routines write into these two stack buffers, so none of them needs the heap.
    char out[sumlib::kExtensoBuffer];
    char numero[sumlib::kNumeroTextoBuffer];
    sumlib::para_extenso(1234567.89, "escudos", "centavos", out);  // first use of the rounding table
    // Measuring starts only after the first call, so the setup that call performs is not counted;
    // then 1999 rounds through three routines must leave the heap in use unchanged.
    const std::size_t before = heap::in_use();
    for (int i = 1; i < 2000; ++i) {
        sumlib::para_extenso(i * 1234567.891, "escudos", "centavos", out);
        sumlib::extenso(i * 0.37, "escudos", "centavos", out);
        sumlib::para_texto(i * 3.5, numero);
    }
    EXPECT_EQ(heap::in_use(), before);
}

}  // namespace
