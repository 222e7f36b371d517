/*
 * Amounts for benchmarks: 1024 values of every size up to 100,000, a third
 * of them negative, the same in every run.
 */
#ifndef TESTS_SUPPORT_AMOUNTS_H
#define TESTS_SUPPORT_AMOUNTS_H

#include <cmath>
#include <vector>

namespace amounts {

inline const std::vector<double> &spread() {
    static const std::vector<double> v = [] {
        std::vector<double> out;
        double x = 0.137;
        for (int i = 0; i < 1024; ++i) {
            x = std::fmod(x * 7.31 + 13.7, 100000.0);
            out.push_back(i % 3 ? x : -x);
        }
        return out;
    }();
    return v;
}

}  // namespace amounts

#endif
