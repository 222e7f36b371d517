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
 * Powers of ten come from one constant table, the exact powers rounded
 * once to the nearest double: the same on every platform, filled by no one
 * at run time, and independent of any C library's pow().
 */
#ifndef FRAME_ROUNDING_H
#define FRAME_ROUNDING_H

#include <cstdint>

#include "frame/float_bits.h"
#include "frame/pow10_table.h"

namespace frame {

/* 10^d; beyond the table it is infinite or zero in doubles. */
inline double pow10(int d) {
    if (d > kPow10Span) return kPow10Table[2 * kPow10Span];
    if (d < -kPow10Span) return kPow10Table[0];
    return kPow10Table[d + kPow10Span];
}

enum class Variant { A, B };

template <Variant V>
inline double arredonda(double x, int16_t d) {
    const double c = pow10(-d);
    const double p = pow10(d);
    const double m = magnitude(x);
    const bool finite = is_finite(x);
    if (finite) {
        // Where the literal formula would turn a finite value into NaN or
        // infinity the answer is known: no digit survives, or all do.
        if (is_infinite(c)) return 0.0;
        if (is_infinite(p)) return m == 0.0 ? 0.0 : x;
    }
    const double s = x < 0 ? -1.0 : 1.0;
    const double v = p * m + 0.5;
    if (finite && is_infinite(v)) return x;
    const double f = floor_bits(v);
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
