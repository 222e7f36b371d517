/* EAN-13 bar-code text: the core, the plain exports, the proxy and the
   report function through sumlib's table. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sumlib/ean13.h"
#include "tests/support/engine.h"
#include "tests/support/exports.h"
#include "tests/support/heap.h"

namespace {

using testengine::Library;
using testengine::N;
using testengine::S;

using Ean13Fn = void(UFAPI *)(const char *, char *);
using EanLeftFn = int32_t(UFAPI *)(int32_t, int32_t);
using ProxyFn = const char *(UFAPI *)(const char *);

struct Case {
    const char *codigo;
    const char *barras;
};

// Rows cover a computed check digit and a given one that is kept, then inputs of the wrong length:
// 11, 0, 14 and 19 characters all give the empty text. One code follows for each first digit, and
// last come inputs with characters other than digits.
const Case kTable[] = {
    {"590123412345", "z<*kl#$o=bcdefh<"},  // check digit 7 computed
    {"5901234123457", "z<*kl#$o=bcdefh<"},
    {"5901234123450", "z<*kl#$o=bcdefa<"},  // the given check digit is kept
    {"000000000000", "u<!!!!!!=aaaaaa<"},
    {"123456789012", "v<#$o&qr=ijabci<"},  // check digit 8
    {"12345678901", ""},
    {"", ""},
    {"59012341234570", ""},
    {"5901234123457000000", ""},
    // One code per first digit: every row of the parity table, and a check
    // digit of 10 - d (0 for d = 0).
    {"100000000000", "v<!!k!kk=aaaaaj<"},
    {"200000000000", "w<!!kk!k=aaaaai<"},
    {"300000000000", "x<!!kkk!=aaaaah<"},
    {"400000000000", "y<!k!!kk=aaaaag<"},
    {"500000000000", "z<!kk!!k=aaaaaf<"},
    {"600000000000", "{<!kkk!!=aaaaae<"},
    {"700000000000", "|<!k!k!k=aaaaad<"},
    {"800000000000", "}<!k!kk!=aaaaac<"},
    {"900000000000", "~<!kk!k!=aaaaab<"},
    // Characters other than digits are mapped modulo 256 and enter the sum
    // by their code minus "0": a blank makes it negative, so it wraps
    // (2^32 - 48 leaves 8, check digit 2).
    {"00000000000 ", "u<!!!!!!=aaaaQc<"},
    {"5/0123412345", "z< kl#$o=bcdefh<"},
    {"59\xE9"
     "123412345",
     "z<*$l#$o=bcdefc<"},  // 0xE9 counts 233
    {"590123412345X", "z<*kl#$o=bcdef\x89<"},
    // A first character that is not a digit selects set A throughout.
    {"A00000000000", "\x86<!!!!!!=aaaaad<"},
    {"\xFF"
     "12345678901",
     "D<\"#$%&'=hijabf<"},
};

// Writes through the library routine straight into a buffer of kEan13Buffer bytes. It also checks
// that the returned count equals the string length, so a wrong count fails the test even when the
// text itself is right.
std::string core(const char *codigo) {
    char out[sumlib::kEan13Buffer];
    const std::size_t n = sumlib::ean13(codigo, out);
    EXPECT_EQ(n, std::strlen(out));
    return out;
}

// Each row goes through four routes: the core, the plain export, the proxy and the report function
// called by name. All four must give the same text.
TEST(Ean13, TableThroughEveryEntry) {
    Library lib(SUMLIB_PATH);
    // The export can be looked up under either of two names, the second in decorated form, and
    // exports::exported yields the one to use.
    const auto plain = lib.function<Ean13Fn>(exports::exported("EAN13", "_EAN13@8"));
    const auto proxy = lib.function<ProxyFn>("CRUFLPROXY_CodBarrasEAN13");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(proxy, nullptr);
    for (const Case &c : kTable) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(core(c.codigo), c.barras);

        char out[32];
        // The fill byte marks every byte the plain export leaves alone. Out is 32 bytes, more than
        // kEan13Buffer, so writes beyond the documented size can be seen.
        std::memset(out, 0x5A, sizeof out);
        plain(c.codigo, out);
        EXPECT_STREQ(out, c.barras);
        // Every byte from kEan13Buffer up to 31 must still hold the fill: the export may write its
        // text and terminator only inside the first kEan13Buffer bytes.
        for (std::size_t i = sumlib::kEan13Buffer; i < sizeof out; ++i) ASSERT_EQ(out[i], 0x5A) << i;

        // The proxy returns a pointer to text it keeps itself, so it is compared at once, before
        // any further call can change it.
        EXPECT_STREQ(proxy(c.codigo), c.barras);

        // The code goes in as an engine String. An error of 0 means the call succeeded, and the
        // text it returned must match the row.
        const auto r = lib.call("CRWCodBarrasEAN13", {S(c.codigo)});
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(r.text, c.barras);
    }
}

// With no parameter the report function fails with error 6 and leaves its result untouched. A
// second, Number parameter beyond the one it takes is ignored.
TEST(Ean13, MissingCodeParameter) {
    Library lib(SUMLIB_PATH);
    const auto r = lib.call("CRWCodBarrasEAN13", {});
    EXPECT_EQ(r.error, 6);
    EXPECT_TRUE(r.untouched);
    const auto extra = lib.call("CRWCodBarrasEAN13", {S("000000000000"), N(5)});
    EXPECT_EQ(extra.error, 0);
    EXPECT_EQ(extra.text, "u<!!!!!!=aaaaaa<");
}

// A null code is treated like any invalid one: the core and the proxy both give the empty text.
TEST(Ean13, NullCodeGivesTheEmptyText) {
    Library lib(SUMLIB_PATH);
    EXPECT_EQ(core(nullptr), "");
    EXPECT_STREQ(lib.function<ProxyFn>("CRUFLPROXY_CodBarrasEAN13")(nullptr), "");
}

TEST(EanLeft, SetOfEachPosition) {
    Library lib(SUMLIB_PATH);
    const auto left = lib.function<EanLeftFn>(exports::exported("EAN_Left", "_EAN_Left@8"));
    ASSERT_NE(left, nullptr);
    const char *const sets[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                  "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
    for (int32_t d = 0; d < 10; ++d)
        for (int32_t pos = 2; pos <= 7; ++pos) {
            const int32_t expected = sets[d][pos - 2] == 'A' ? 33 : 107;
            EXPECT_EQ(left(d, pos), expected) << d << " " << pos;
            // The exported routine and the core must agree for every pair.
            EXPECT_EQ(sumlib::ean_left(d, pos), expected) << d << " " << pos;
        }
    EXPECT_EQ(left(5, 2), 33);
    EXPECT_EQ(left(5, 3), 107);
}

// A first digit outside 0 to 9 or a position outside 2 to 7, the int32 extremes included, gives
// 33, the same value as set A.
TEST(EanLeft, OutsideItsRangesReturns33) {
    const struct {
        int32_t d, pos;
    } cases[] = {{-1, 3},        {10, 3},        {9, 1},         {9, 8},        {1, 0},
                 {INT32_MIN, 4}, {INT32_MAX, 4}, {1, INT32_MAX}, {1, INT32_MIN}};
    for (const auto &c : cases) EXPECT_EQ(sumlib::ean_left(c.d, c.pos), 33) << c.d << " " << c.pos;
}

// Skipped where heap use cannot be measured. Otherwise 100 calls for each row must leave the heap
// in use exactly where it was.
TEST(Ean13, NoHeapAllocationPerCall) {
    if (!heap::kMeasurable) GTEST_SKIP() << "the C library cannot tell its heap in use";
    char out[sumlib::kEan13Buffer];
    const std::size_t before = heap::in_use();
    for (const Case &c : kTable)
        for (int i = 0; i < 100; ++i) sumlib::ean13(c.codigo, out);
    EXPECT_EQ(heap::in_use(), before);
}

}  // namespace
