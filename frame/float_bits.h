/*
 * floor, trunc, modf and friends on the bits of a double.
 *
 * The C library's versions are no use to us: MinGW's for 32-bit Windows are
 * x87 routines whose subtractions follow the caller's precision control, so
 * a host that runs at 24-bit precision would change our cents.  Integer work
 * on the bit pattern depends on no floating-point mode, raises no flag and
 * gives the same bits on every platform.
 */
#ifndef FRAME_FLOAT_BITS_H
#define FRAME_FLOAT_BITS_H

#include <bit>
#include <cstdint>

namespace frame {

constexpr uint64_t kSignBit = uint64_t{1} << 63;

inline uint64_t bits_of(double x) { return std::bit_cast<uint64_t>(x); }
inline double from_bits(uint64_t b) { return std::bit_cast<double>(b); }

/* The unbiased exponent: 1024 for infinities and NaN, -1023 for zeros and
   subnormals. */
inline int exponent_of(uint64_t b) { return static_cast<int>((b >> 52) & 0x7FF) - 1023; }

inline double magnitude(double x) { return from_bits(bits_of(x) & ~kSignBit); }
inline double copy_sign(double x, double sign) {
    return from_bits((bits_of(x) & ~kSignBit) | (bits_of(sign) & kSignBit));
}
inline bool is_nan(double x) { return (bits_of(x) & ~kSignBit) > 0x7FF0000000000000u; }
inline bool is_infinite(double x) { return (bits_of(x) & ~kSignBit) == 0x7FF0000000000000u; }
inline bool is_finite(double x) { return exponent_of(bits_of(x)) < 1024; }

/* Rounds toward zero; keeps the sign of a zero result, as trunc() does. */
inline double trunc_bits(double x) {
    const uint64_t b = bits_of(x);
    const int e = exponent_of(b);
    if (e >= 52) return x;  // already whole, infinite or NaN
    if (e < 0) return from_bits(b & kSignBit);
    return from_bits(b & ~((uint64_t{1} << (52 - e)) - 1));
}

/* Rounds toward minus infinity, as floor() does: -0.0 stays -0.0. */
inline double floor_bits(double x) {
    uint64_t b = bits_of(x);
    const int e = exponent_of(b);
    if (e >= 52) return x;
    const bool negative = (b & kSignBit) != 0;
    if (e < 0) {
        if ((b & ~kSignBit) == 0) return x;
        return negative ? -1.0 : 0.0;
    }
    const uint64_t fraction = (uint64_t{1} << (52 - e)) - 1;
    if ((b & fraction) == 0) return x;
    // A carry out of the mantissa moves the exponent up, which is exactly
    // the next whole number of larger magnitude.
    if (negative) b += fraction + 1;
    return from_bits(b & ~fraction);
}

/* As modf(): the whole part, and the rest with the sign of x (a whole x
   gives a zero of its own sign, an infinite one a zero too). */
inline double modf_bits(double x, double &whole) {
    whole = trunc_bits(x);
    if (is_infinite(x)) return copy_sign(0.0, x);
    return copy_sign(x - whole, x);
}

}  // namespace frame

#endif
