/*
 * The rounding routine written out as its rule reads, for tests and
 * benchmarks to hold the library's to: the power of ten computed twice per
 * call by the power function given.
 */
#ifndef TESTS_SUPPORT_ROUNDING_FORMULA_H
#define TESTS_SUPPORT_ROUNDING_FORMULA_H

#include <cmath>
#include <cstdint>

namespace formula {

/* Variant A (B false) or B (B true) of the rounding rule. */
template <bool B, double (*Pow10)(int)>
double arredonda(double x, int16_t d) {
    const double s = x < 0 ? -1.0 : 1.0;
    const double c = Pow10(-d);
    const double p = Pow10(d);
    const double v = p * std::fabs(x) + 0.5;
    const double f = std::floor(v);
    double e;
    if (B) {
        e = v - f > 0.999 ? (f + 1) * c : f * c;
    } else {
        e = f * c;
        if (d == 0 && v - f > 0.99999) e = f + 1;
    }
    return s * e;
}

inline double pow10_by_pow(int d) { return std::pow(10.0, static_cast<double>(d)); }

}  // namespace formula

#endif
