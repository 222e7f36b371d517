/* The table of powers of ten against exact integer arithmetic: every entry
   must be 10^d rounded once to the nearest double, ties to even. */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "frame/pow10_table.h"
#include "frame/rounding.h"

namespace {

/* A non-negative integer of any size, little-endian 32-bit limbs. */
class Big {
public:
    explicit Big(uint64_t v = 0) {
        for (; v != 0; v >>= 32) limbs_.push_back(static_cast<uint32_t>(v));
    }
    static Big pow10(int n) {
        Big b(1);
        for (int i = 0; i < n; ++i) b.mul(10);
        return b;
    }
    Big &mul(uint32_t m) {
        uint64_t carry = 0;
        for (uint32_t &l : limbs_) {
            carry += uint64_t{l} * m;
            l = static_cast<uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
        return *this;
    }
    Big &shl(int n) {
        for (; n >= 32; n -= 32) limbs_.insert(limbs_.begin(), 0u);
        if (n > 0) {
            uint32_t carry = 0;
            for (uint32_t &l : limbs_) {
                const uint32_t next = l >> (32 - n);
                l = l << n | carry;
                carry = next;
            }
            if (carry != 0) limbs_.push_back(carry);
        }
        return *this;
    }
    Big times(const Big &o) const {
        std::vector<uint64_t> acc(limbs_.size() + o.limbs_.size() + 1, 0);
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            uint64_t carry = 0;
            for (std::size_t j = 0; j < o.limbs_.size(); ++j) {
                const uint64_t t = acc[i + j] + uint64_t{limbs_[i]} * o.limbs_[j] + carry;
                acc[i + j] = static_cast<uint32_t>(t);
                carry = t >> 32;
            }
            acc[i + o.limbs_.size()] += carry;
        }
        Big r;
        for (uint64_t a : acc) r.limbs_.push_back(static_cast<uint32_t>(a));
        r.trim();
        return r;
    }
    friend int compare(Big a, Big b) {
        a.trim();
        b.trim();
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;)
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }

private:
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }
    std::vector<uint32_t> limbs_;
};

/* A positive finite double as m * 2^e with m a whole number. */
struct Parts {
    uint64_t m;
    int e;
};
Parts parts(double x) {
    const uint64_t b = std::bit_cast<uint64_t>(x);
    const int biased = static_cast<int>(b >> 52);
    const uint64_t fraction = b & ((uint64_t{1} << 52) - 1);
    if (biased == 0) return {fraction, -1074};
    return {fraction | uint64_t{1} << 52, biased - 1075};
}

/* The sign of k 2^s - 10^d, in whole numbers: for d < 0 both sides are
   multiplied by 10^-d. */
int compare_with_power(uint64_t k, int s, int d) {
    Big lhs(k), rhs(1);
    if (d >= 0) {
        rhs = Big::pow10(d);
    } else {
        lhs = lhs.times(Big::pow10(-d));
    }
    if (s >= 0) {
        lhs.shl(s);
    } else {
        rhs.shl(-s);
    }
    return compare(lhs, rhs);
}

/* Whether x = m 2^e is 10^d rounded to nearest, ties to even: 10^d lies
   between the midpoints to x's neighbours, on one only when m is even. */
bool correctly_rounded(double x, int d) {
    const Parts p = parts(x);
    // At the start of a binade the neighbour below is twice as close.
    const bool binade_start = p.m == (uint64_t{1} << 52) && p.e > -1074;
    const int below =
        binade_start ? compare_with_power(4 * p.m - 1, p.e - 2, d) : compare_with_power(2 * p.m - 1, p.e - 1, d);
    const int above = compare_with_power(2 * p.m + 1, p.e - 1, d);
    const bool even = p.m % 2 == 0;
    return (below < 0 || (below == 0 && even)) && (above > 0 || (above == 0 && even));
}

TEST(Pow10Table, EveryEntryIsTheExactPowerRoundedToNearestEven) {
    const double inf = std::numeric_limits<double>::infinity();
    // Beyond the midpoint above the largest double, 2^1024 - 2^970, and
    // the one below the smallest, 2^-1075, 10^d rounds to inf or 0.
    for (int d = -frame::kPow10Span; d <= frame::kPow10Span; ++d) {
        const double x = frame::kPow10Table[d + frame::kPow10Span];
        SCOPED_TRACE(d);
        if (x == inf) {
            // 10^d >= 2^1024 - 2^970 = (2^54 - 1) 2^970
            Big limit((uint64_t{1} << 54) - 1);
            limit.shl(970);
            EXPECT_GE(compare(Big::pow10(d), limit), 0);
        } else if (x == 0) {
            // 10^d <= 2^-1075 <=> 2^1075 <= 10^-d
            EXPECT_LT(d, 0);
            EXPECT_LE(compare(Big(1).shl(1075), Big::pow10(-d)), 0);
        } else {
            EXPECT_TRUE(correctly_rounded(x, d));
        }
    }
    EXPECT_EQ(frame::pow10(0), 1.0);
    EXPECT_EQ(frame::pow10(2), 100.0);
    EXPECT_EQ(frame::pow10(-2), 0.01);
    EXPECT_EQ(frame::pow10(401), inf);
    EXPECT_EQ(frame::pow10(-401), 0.0);
}

/* The check itself tells a wrong neighbour: 10^23 is a tie, and the odd
   neighbour above it is not correctly rounded, nor is 0.01 one ulp up. */
TEST(Pow10Table, CheckRejectsNeighbours) {
    EXPECT_TRUE(correctly_rounded(1e23, 23));
    EXPECT_FALSE(correctly_rounded(std::nextafter(1e23, 2e23), 23));
    EXPECT_FALSE(correctly_rounded(std::nextafter(0.01, 1.0), -2));
    EXPECT_FALSE(correctly_rounded(std::nextafter(1e-310, 1.0), -310));
    EXPECT_FALSE(correctly_rounded(std::nextafter(1e300, 0.0), 300));
}

}  // namespace
