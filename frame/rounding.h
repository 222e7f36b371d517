/*
 * arredonda: rounding half away from zero to a signed 16-bit number of
 * decimals, with a small tolerance that also rounds away from zero a value
 * lying just below the half-way point.
 *
 *   variant A (sumlib):        tolerance 0.00001, only at 0 decimals;
 *   variant B (monlib, fxlib): tolerance 0.001 of the last kept decimal.
 *
 * The scaled-back magnitude is always an integral double times 10^-d, never
 * a quotient by 10^d: the two differ in the last bit for many values, and
 * callers depend on the product.
 *
 * Powers of ten come from a table filled once from the platform's own pow(),
 * so results are bit-identical to calling pow() twice per rounding; on
 * Windows from correctly rounded decimal conversion instead (see
 * power_of_ten).
 */
#ifndef FRAME_ROUNDING_H
#define FRAME_ROUNDING_H

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace frame {

/* Beyond +-kPow10Span, 10^d is infinite or zero in doubles. */
constexpr int kPow10Span = 400;

/* 10^d for the table.  glibc's pow() is within half an ulp of the exact
   power.  MinGW-w64's pow() is an x87 routine that is an ulp off already at
   10^-2 (0.010000000000000002), which would move the last bit of most
   roundings of a Windows DLL; there the power is read from the text "1e<d>",
   which the C++ library converts correctly rounded.  That equals x86-64
   glibc's pow() for every d but 23 and 210, where pow() lies on the other
   side of a (near) tie. */
inline double power_of_ten(int d) {
#if defined(_WIN32)
    char text[8] = {'1', 'e'};
    char *const end = std::to_chars(text + 2, text + sizeof text, d).ptr;
    double value = 0.0;
    if (std::from_chars(text, end, value).ec == std::errc::result_out_of_range)
        return d > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return value;
#else
    return std::pow(10.0, static_cast<double>(d));
#endif
}

struct Pow10Table {
    double value[2 * kPow10Span + 1];
    Pow10Table() {
        for (int d = -kPow10Span; d <= kPow10Span; ++d) value[d + kPow10Span] = power_of_ten(d);
    }
    double operator()(int d) const {
        if (d > kPow10Span) return std::numeric_limits<double>::infinity();
        if (d < -kPow10Span) return 0.0;
        return value[d + kPow10Span];
    }
};

/* Filled on first use, so loading a library does no work of its own. */
inline const Pow10Table &pow10_table() {
    static const Pow10Table table;
    return table;
}

inline double pow10(int d) { return pow10_table()(d); }

enum class Variant { A, B };

template <Variant V>
inline double arredonda(double x, int16_t d) {
    const Pow10Table &pow10 = pow10_table();
    const double c = pow10(-d);
    const double p = pow10(d);
    const double magnitude = std::fabs(x);
    if (std::isfinite(x)) {
        // Where the literal formula would turn a finite value into NaN or
        // infinity the answer is known: no digit survives, or all do.
        if (std::isinf(c)) return 0.0;
        if (std::isinf(p)) return magnitude == 0.0 ? 0.0 : x;
    }
    const double s = x < 0 ? -1.0 : 1.0;
    const double v = p * magnitude + 0.5;
    if (std::isfinite(x) && std::isinf(v)) return x;
    const double f = std::floor(v);
    double e;
    if constexpr (V == Variant::A) {
        e = f * c;
        if (d == 0 && v - f > 0.99999) e = f + 1;
    } else {
        e = v - f > 0.999 ? (f + 1) * c : f * c;
    }
    return s * e;
}

inline double arredonda_a(double x, int16_t d) { return arredonda<Variant::A>(x, d); }
inline double arredonda_b(double x, int16_t d) { return arredonda<Variant::B>(x, d); }

}  // namespace frame

#endif
