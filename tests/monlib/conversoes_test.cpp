/* The conversion step on its own: zero rates, equal rates, the two rate
   conventions, the order of division and multiplication, and rounding
   variant B. */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "monlib/conversoes.h"

namespace {

struct StepCase {
    double valor, origem, destino;
    int16_t casas, mbase_uem;
    double expected;
};

TEST(ConversionStep, Table) {
    const StepCase cases[] = {
        // The rate convention: divide by the source under a UEM base
        // currency, by the target otherwise.
        {100, 2, 4, 2, 1, 200},
        {100, 2, 4, 2, 0, 50},
        {100, 2, 4, 2, -1, 200},       // any nonzero flag
        {2.5, 1, 200.482, 0, 1, 501},  // 501.205 before rounding
        {501.205, 200.482, 1, 2, 1, 2.5},
        {2.5, 200.482, 1, 0, 0, 501},
        // Division first: 195.59 * 1936.27 / 0.7 and 195.59 * (1936.27 / 0.7)
        // both round to 541022.
        {195.59, 0.7, 1936.27, 0, 1, 541021},
        {195.59, 1936.27, 0.7, 0, 0, 541021},
        // Equal rates: the amount only rounded.  Through the arithmetic
        // 0.23499 / 200.482 * 200.482 would round to 0.24, and 0.39499
        // through the arithmetic to 0.39.
        {0.23499, 200.482, 200.482, 2, 1, 0.23},
        {0.39499, 200.482, 200.482, 2, 0, 0.40},
        {1.005, 1, 1, 2, 1, 1.01},
        {-2.345, 1, 1, 2, 1, -2.35},
        {1.00499, 1, 1, 2, 1, 1.01},
        {1.00498, 1, 1, 2, 1, 1.0},
        {12345, 1.5, 1.5, -2, 1, 12300},
        {1234.5678, 3, 3, -1, 0, 1230},
        // Variant B's tolerance, where variant A would keep 2.
        {2.4995, 7, 7, 0, 1, 3},
        // A negative rate is used as it is.
        {100, -2, 4, 2, 1, -200},
        {100, -2, 4, 2, 0, -50},
    };
    for (const auto &c : cases) {
        const double r = monlib::converte(c.valor, c.origem, c.destino, c.casas, c.mbase_uem);
        EXPECT_EQ(std::bit_cast<uint64_t>(r), std::bit_cast<uint64_t>(c.expected))
            << c.valor << " " << c.origem << "->" << c.destino << " d=" << c.casas << " uem=" << c.mbase_uem << ": "
            << r;
    }
}

TEST(ConversionStep, ZeroRateGivesPositiveZero) {
    const struct { double origem, destino; } rates[] = {{0, 4}, {4, 0}, {-0.0, 4}, {4, -0.0}, {0, 0}, {-0.0, -0.0}};
    for (const auto &r : rates)
        for (const double valor : {123.45, -123.45, std::numeric_limits<double>::quiet_NaN()})
            for (const int16_t uem : {int16_t{0}, int16_t{1}}) {
                const double x = monlib::converte(valor, r.origem, r.destino, 2, uem);
                EXPECT_EQ(std::bit_cast<uint64_t>(x), 0u) << valor << " " << r.origem << "->" << r.destino;
            }
}

TEST(ConversionStep, NotANumberPassesThrough) {
    EXPECT_TRUE(std::isnan(monlib::converte(std::nan(""), 2, 4, 2, 1)));
    EXPECT_TRUE(std::isnan(monlib::converte(100, std::nan(""), 4, 2, 1)));
    EXPECT_TRUE(std::isnan(monlib::converte(100, std::nan(""), std::nan(""), 2, 1)));
}

}  // namespace
