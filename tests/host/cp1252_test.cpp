/* Texts cross the boundary in Windows-1252: UTF-8 in, UTF-8 out, every
   byte back as it went. */
#include <gtest/gtest.h>

#include <string>

#include "tools/ufhost/cp1252.h"

namespace {

using ufhost::cp1252_to_utf8;
using ufhost::utf8_to_cp1252;

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const ufhost::Cp1252Result back = utf8_to_cp1252(cp1252_to_utf8(one));
        ASSERT_TRUE(back.ok) << b;
        EXPECT_EQ(back.text, one) << b;
    }
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(utf8_to_cp1252(cp1252_to_utf8(all)).text, all);
}

TEST(Cp1252, LettersOfTheReports) {
    const struct {
        const char *utf8, *cp1252;
    } cases[] = {
        {"\xC3\xA3", "\xE3"},      // a tilde
        {"\xC3\xB5", "\xF5"},      // o tilde
        {"\xC3\xAA", "\xEA"},      // e circumflex
        {"\xC3\xA7", "\xE7"},      // c cedilla
        {"\xC3\x89", "\xC9"},      // E acute
        {"\xC2\xBA", "\xBA"},      // ordinal indicator
        {"\xE2\x82\xAC", "\x80"},  // euro sign
        {"\xE2\x80\x9C", "\x93"},  // left double quotation mark
        {"\xC5\xB8", "\x9F"},      // Y diaeresis
        {"\xC2\x81", "\x81"},      // undefined in the code page: its C1 control
        {"\xC2\xA0", "\xA0"},      // no-break space
        {"Cem escudos.", "Cem escudos."},
    };
    for (const auto &c : cases) {
        const ufhost::Cp1252Result r = utf8_to_cp1252(c.utf8);
        ASSERT_TRUE(r.ok) << c.utf8;
        EXPECT_EQ(r.text, c.cp1252) << c.utf8;
        EXPECT_EQ(cp1252_to_utf8(c.cp1252), c.utf8) << c.utf8;
    }
}

TEST(Cp1252, SaysWhichCharacterHasNoForm) {
    const struct {
        const char *utf8;
        std::size_t offset;
        char32_t code_point;
    } cases[] = {
        {"\xC5\x91", 0, 0x151},                    // o double acute
        {"ab\xCE\xA9", 2, 0x3A9},                  // Omega
        {"\xC3\xA3\xF0\x9F\x98\x80", 2, 0x1F600},  // an emoji after a-tilde
        {"\xE2\x82\xAD", 0, 0x20AD},               // the code point after the euro sign
    };
    for (const auto &c : cases) {
        const ufhost::Cp1252Result r = utf8_to_cp1252(c.utf8);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.invalid_utf8);
        EXPECT_EQ(r.offset, c.offset) << c.utf8;
        EXPECT_EQ(r.code_point, c.code_point) << c.utf8;
    }
    EXPECT_EQ(ufhost::code_point_name(0x151), "U+0151");
    EXPECT_EQ(ufhost::code_point_name(0x1F600), "U+1F600");
}

TEST(Cp1252, RefusesBrokenUtf8) {
    const struct {
        const char *utf8;
        std::size_t offset;
    } cases[] = {
        {"a\xC3", 1},             // cut short
        {"\x80", 0},              // a lone continuation byte
        {"\xC0\xAF", 0},          // overlong
        {"\xE0\x80\xAF", 0},      // overlong
        {"ok\xED\xA0\x80", 2},    // a surrogate
        {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
        {"\xFF", 0},
    };
    for (const auto &c : cases) {
        const ufhost::Cp1252Result r = utf8_to_cp1252(c.utf8);
        EXPECT_FALSE(r.ok) << c.offset;
        EXPECT_TRUE(r.invalid_utf8) << c.offset;
        EXPECT_EQ(r.offset, c.offset);
        std::size_t bad = 99;
        EXPECT_FALSE(ufhost::valid_utf8(c.utf8, &bad));
        EXPECT_EQ(bad, c.offset);
    }
}

TEST(Cp1252, ColumnsCountCharactersNotBytes) {
    EXPECT_EQ(ufhost::utf8_columns("c\xC3\xAAntimos", 3), 2u);
    EXPECT_EQ(ufhost::utf8_columns("\xE2\x82\xAC"
                                   "1",
                                   4),
              2u);
}

}  // namespace
