/* Number literals become engine Numbers by moving the decimal point,
   results print as the shortest text that reads back exactly, and Format
   gives them as a report field prints them. */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "tools/ufhost/number.h"

namespace {

// Doubles are compared by their bit patterns, so that -0 differs from 0 and a result one unit in
// the last place away still fails, where == would let both pass.
uint64_t bits(double d) { return std::bit_cast<uint64_t>(d); }

// value is the double the literal reads as. engine is what parse_number_literal must give when the
// decimal point is moved two places right in the text itself, so "1.005" reads as if written
// "100.5".
TEST(NumberLiteral, EngineNumberIsOneHundredTimesTheLiteralAsWritten) {
    const struct {
        const char *text;
        double value, engine;
    } cases[] = {
        {"1.005", 1.005, 100.5},  // 1.005 * 100 would be 100.49999999999999
        {"0.285", 0.285, 28.5},   // 0.285 * 100 would be 28.499999999999996
        {"2345.67", 2345.67, 234567.0},
        {"19.9949", 19.9949, 1999.49},
        {"0.001", 0.001, 0.1},
        {"-2", -2.0, -200.0},
        {"007.50", 7.5, 750.0},
        {"999999999999.99", 999999999999.99, 99999999999999.0},
        {"0.1234567890123456789", 0.1234567890123456789, 12.34567890123456789},
    };
    // ASSERT_TRUE stops at the first literal that fails to parse, before n is dereferenced.
    for (const auto &c : cases) {
        const auto n = ufhost::parse_number_literal(c.text);
        ASSERT_TRUE(n) << c.text;
        EXPECT_EQ(bits(n->value), bits(c.value)) << c.text;
        EXPECT_EQ(bits(n->engine), bits(c.engine)) << c.text;
    }
    EXPECT_NE(bits(1.005 * 100.0), bits(100.5));  // why the point moves in the text
}

TEST(NumberLiteral, NegativeZeroKeepsItsSign) {
    // Moving the point in "-0" still has to give a negative zero, for both the value and the
    // engine number.
    const auto n = ufhost::parse_number_literal("-0");
    ASSERT_TRUE(n);
    EXPECT_TRUE(std::signbit(n->value));
    EXPECT_TRUE(std::signbit(n->engine));
}

TEST(NumberLiteral, RefusesAnythingButPlainDecimals) {
    // Only an optional minus sign followed by digits, with an optional point that has digits on
    // both sides, is accepted. Exponents, a leading plus, blanks, commas and words each count as
    // Malformed.
    for (const char *text :
         {"", "-", ".5", "5.", "1e5", "1E5", "0x10", "1,5", "1.2.3", "+1", "--1", " 1", "inf", "nan"}) {
        ufhost::LiteralProblem p{};
        EXPECT_FALSE(ufhost::parse_number_literal(text, &p)) << text;
        EXPECT_EQ(p, ufhost::LiteralProblem::Malformed) << text;
    }
    ufhost::LiteralProblem p{};
    // A one followed by 400 zeros is well formed but lies far beyond the largest double, about
    // 1.8e308. It is reported as OutOfRange rather than Malformed.
    EXPECT_FALSE(ufhost::parse_number_literal("1" + std::string(400, '0'), &p));
    EXPECT_EQ(p, ufhost::LiteralProblem::OutOfRange);
}

// 19.990000000000002 and 19.99 are different doubles, so the first needs all seventeen digits to
// read back. From 1e21 upward the exponent form is used, and 5e-324, the smallest subnormal,
// prints in that form as well.
TEST(FormatNumber, ShortestTextThatReadsBackExactly) {
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {3.0, "3"},
        {19.990000000000002, "19.990000000000002"},
        {19.99, "19.99"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-0.0, "-0"},
        {1234.5, "1234.5"},
        {123456789012.34, "123456789012.34"},
        {1e21, "1e+21"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto &c : cases) EXPECT_EQ(ufhost::format_number(c.value), c.text) << c.text;
}

// A field uses a comma before the decimals and a dot between thousands groups. It rounds half away
// from zero on the shortest text of the double, so 70.51000000000002 gives 70,51 and 2.675 gives
// 2,68.
TEST(FormatField, AsTheInvoicePrintsAReportField) {
    const struct {
        double value;
        int decimals;
        const char *text;
    } cases[] = {
        {70.51000000000002, 2, "70,51"},
        {11.440000000000003, 2, "11,44"},
        {638.4300000000001, 2, "638,43"},
        {1234.5, 2, "1.234,50"},
        {-1234.5, 2, "-1.234,50"},
        {1234567.891, 0, "1.234.568"},
        {123456789012.34, 2, "123.456.789.012,34"},
        {999.995, 2, "1.000,00"},  // carried into a new thousands group
        {2.675, 2, "2,68"},        // half away from zero on the text 2.675, though the double is below it
        {2.665, 2, "2,67"},
        {-2.675, 2, "-2,68"},
        {0.5, 0, "1"},
        {-0.5, 0, "-1"},
        {0.125, 2, "0,13"},
        {1e-7, 2, "0,00"},
        {-0.001, 2, "0,00"},  // rounds to zero: no sign
        {-0.0, 2, "0,00"},
        {7.5, 3, "7,500"},
        {0.123456789, 9, "0,123456789"},
        {3.0, 0, "3"},
        {1e21, 0, "1.000.000.000.000.000.000.000"},
    };
    for (const auto &c : cases) {
        const std::optional<std::string> text = ufhost::format_field(c.value, c.decimals);
        ASSERT_TRUE(text) << c.text;
        EXPECT_EQ(*text, c.text);
    }
    // Infinities and NaN have no field text, so format_field gives no value for them.
    for (const double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(ufhost::format_field(bad, 2)) << bad;
    // decimals must lie from 0 to kMaxFieldDecimals. The last check shows that limit is nine,
    // since 1.0 prints with nine zeros.
    EXPECT_FALSE(ufhost::format_field(1.0, -1));
    EXPECT_FALSE(ufhost::format_field(1.0, ufhost::kMaxFieldDecimals + 1));
    EXPECT_EQ(ufhost::format_field(1.0, ufhost::kMaxFieldDecimals), "1,000000000");
}

}  // namespace
