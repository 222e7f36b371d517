#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "frame/rounding.h"
#include "tests/support/rounding_formula.h"

namespace {

using frame::arredonda_a;
using frame::arredonda_b;

uint64_t bits(double d) { return std::bit_cast<uint64_t>(d); }

/* A correctly rounded power of ten, from the C library's decimal
   conversion (glibc's strtod rounds correctly). */
double ten_to(int d) {
    static const std::vector<double> powers = [] {
        std::vector<double> v;
        for (int i = -500; i <= 500; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "1e%d", i);
            v.push_back(std::strtod(text, nullptr));
        }
        return v;
    }();
    return powers[static_cast<std::size_t>(std::clamp(d, -500, 500) + 500)];
}

/* The routine as written out, with a correctly rounded power function
   called twice per rounding. */
template <bool B>
double literal(double x, int16_t d) {
    return formula::arredonda<B, ten_to>(x, d);
}

struct Case {
    double x;
    int16_t d;
    double a, b;
};

TEST(Rounding, TableOfBothVariants) {
    const Case cases[] = {
        {2.5, 0, 3, 3},
        {-2.5, 0, -3, -3},
        {2.4995, 0, 2, 3},
        {1.49999, 0, 1, 2},
        {2.4999995, 0, 3, 3},
        {0.285, 2, 0.28, 0.29},
        {1.005, 2, 1.0, 1.01},
        {-1.005, 2, -1.0, -1.01},
        {0.125, 2, 0.13, 0.13},
        {19.9949, 2, 19.990000000000002, 19.990000000000002},
        {1234.5678, -2, 1200, 1200},
        {-0.0, 2, 0.0, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " to " << c.d);
        EXPECT_EQ(bits(arredonda_a(c.x, c.d)), bits(c.a));
        EXPECT_EQ(bits(arredonda_b(c.x, c.d)), bits(c.b));
    }
    // 10^23 lies exactly between two doubles; the even one is below it, so
    // 99.5 * 10^23 + 0.5 falls just short of the next whole number.
    EXPECT_EQ(bits(arredonda_a(99.5, 23)), bits(99.49999999999999));
    EXPECT_EQ(bits(arredonda_b(99.5, 23)), bits(99.49999999999999));
    // Scaling back multiplies by 10^-d: 1999 * 0.01, not 1999 / 100.
    EXPECT_EQ(bits(arredonda_a(19.99, 2)), bits(19.990000000000002));
    EXPECT_NE(bits(arredonda_a(19.99, 2)), bits(19.99));
}

TEST(Rounding, NanStaysNan) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(arredonda_a(nan, 2)));
    EXPECT_TRUE(std::isnan(arredonda_b(nan, -5)));
}

TEST(Rounding, InfinitiesPassThrough) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(arredonda_a(inf, 2), inf);
    EXPECT_EQ(arredonda_b(-inf, 0), -inf);
}

/* Where the literal formula turns a finite value into NaN or infinity the
   routine answers soundly instead. */
TEST(Rounding, OverflowingPowersGiveSoundResults) {
    for (int16_t d : {309, 400, 1000, 32767}) {
        EXPECT_EQ(bits(arredonda_a(1.25, d)), bits(1.25)) << d;
        EXPECT_EQ(bits(arredonda_b(-1.25, d)), bits(-1.25)) << d;
        EXPECT_EQ(bits(arredonda_b(0.0, d)), bits(0.0)) << d;
        EXPECT_EQ(bits(arredonda_a(-0.0, d)), bits(0.0)) << d;
    }
    // p * |x| overflows while p itself is finite.
    EXPECT_EQ(bits(arredonda_b(1e300, 10)), bits(1e300));
    for (int16_t d : {-309, -400, -32768}) {
        EXPECT_EQ(bits(arredonda_a(1e300, d)), bits(0.0)) << d;
        EXPECT_EQ(bits(arredonda_b(-7.0, d)), bits(0.0)) << d;
    }
}

/* Every number of decimals, and a spread of values, against the power function
   called twice: bit for bit wherever the formula gives a finite answer. */
TEST(Rounding, TableOfPowersMatchesPowForEveryDecimals) {
    const double xs[] = {0.0,      -0.0,       0.5,     1.005, -2.675, 123456.789,     1e-300,
                         4.9e-324, 1e15 + 0.5, 3.14159, -1e22, 0.1,    999999999999.99};
    long compared = 0;
    for (int d = -32768; d <= 32767; ++d) {
        const auto dd = static_cast<int16_t>(d);
        for (double x : xs) {
            const double la = literal<false>(x, dd), lb = literal<true>(x, dd);
            const double ra = arredonda_a(x, dd), rb = arredonda_b(x, dd);
            // Where the formula breaks down, the sound answer: all digits or none.
            const double sound = d > 0 ? (x == 0 ? 0.0 : x) : 0.0;
            ASSERT_EQ(bits(ra), bits(std::isfinite(la) ? la : sound)) << x << " d=" << d;
            ASSERT_EQ(bits(rb), bits(std::isfinite(lb) ? lb : sound)) << x << " d=" << d;
            compared += std::isfinite(la) + std::isfinite(lb);
        }
    }
    EXPECT_GT(compared, 15000L);  // every d where 10^d and 10^-d are finite
}

/* The bit-level floor, trunc and modf agree with the C library's, and with
   the C standard's modf, on every kind of double. */
TEST(FloatBits, AgreeWithTheCLibrary) {
    const double inf = std::numeric_limits<double>::infinity();
    const double xs[] = {0.0,
                         -0.0,
                         0.5,
                         -0.5,
                         0.3,
                         -0.3,
                         1.0,
                         -1.0,
                         2.5,
                         -2.5,
                         -3.5,
                         1.5e-320,
                         -1e-310,
                         4503599627370495.5,
                         -4503599627370495.5,
                         4503599627370496.0,
                         9007199254740993.0,
                         1e300,
                         -1e300,
                         inf,
                         -inf,
                         0.9999999999999999,
                         -0.9999999999999999,
                         123456.789,
                         -987654.321};
    for (double x : xs) {
        SCOPED_TRACE(x);
        EXPECT_EQ(bits(frame::floor_bits(x)), bits(std::floor(x)));
        EXPECT_EQ(bits(frame::trunc_bits(x)), bits(std::trunc(x)));
        // modf's rest has the sign of x, also when it is zero (not every C
        // library's does).
        double whole = 0;
        const double rest = frame::modf_bits(x, whole);
        EXPECT_EQ(bits(whole), bits(std::trunc(x)));
        EXPECT_EQ(bits(rest), bits(std::copysign(std::isinf(x) ? 0.0 : x - std::trunc(x), x)));
        EXPECT_EQ(bits(frame::magnitude(x)), bits(std::fabs(x)));
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(frame::floor_bits(nan)));
    double whole = 0;
    EXPECT_TRUE(std::isnan(frame::modf_bits(nan, whole)));
    EXPECT_TRUE(std::isnan(whole));
}

}  // namespace
