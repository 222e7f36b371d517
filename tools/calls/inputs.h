/*
 * The inputs the catalogues draw from: amounts, rates, numbers of decimals,
 * names and codes, mostly ordinary, sometimes at the edges of their types.
 * A cautious draw leaves out what the old libraries are known to get wrong
 * (names longer than their fields, codes that are not digits, integers and
 * decimals beyond the ranges a report can pass).
 */
#ifndef CALLS_INPUTS_H
#define CALLS_INPUTS_H

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "tools/calls/calls.h"

namespace calls {

class Draw {
public:
    Draw(uint64_t &state, bool cautious) : state_(state), cautious_(cautious) {}
    bool cautious() const { return cautious_; }

    uint64_t bits() { return next(state_); }
    /* 0 to n - 1. */
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(bits() % n); }
    bool chance(uint32_t percent) { return below(100) < percent; }
    template <class T, std::size_t N>
    const T &pick(const T (&items)[N]) {
        return items[below(static_cast<uint32_t>(N))];
    }

    /* An amount: cents mostly, an edge of the double format sometimes. */
    double amount() {
        const uint32_t k = below(100);
        if (k < 70) return static_cast<double>(static_cast<int32_t>(below(2000000)) - 200000) / 100.0;
        if (k < 80) return static_cast<double>(bits() % 100000000000000ull) / 100.0;
        if (k < 95) return edge();
        if (cautious_) return amount();
        return std::bit_cast<double>(bits());
    }
    double edge() {
        static constexpr double kEdges[] = {
            0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 0.005, 0.995, 2.5, 1.005, 0.285, 19.9949, 2.4995, 1.49999, 99.5,
            1e-300, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
            std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 2147483647.0,
            -2147483648.0, 4294967296.0, 999999999999.99, 1e12, 1e15, 9007199254740993.0, 454454454454.54,
        };
        return pick(kEdges);
    }
    /* A rate: currencies' usual ones, 0, or any amount. */
    double rate() {
        static constexpr double kRates[] = {1.0, 200.482, 6.55957, 1.1, 0.7, 1936.27, 40.3399, 0.5, 4.0, 2.0};
        const uint32_t k = below(100);
        if (k < 70) return pick(kRates);
        if (k < 78) return 0.0;
        return amount();
    }
    /* A VAT rate or a discount in percent. */
    double percent() {
        static constexpr double kPercents[] = {0, 5, 6, 10, 12.5, 13, 23, 100, 33.333, 2.5};
        return chance(85) ? pick(kPercents) : amount();
    }
    /* A number of decimals, or a decimals kind. */
    int32_t decimals() {
        static constexpr int32_t kEdges[] = {-2, -1, 23, -23, 210, 308, -308, 65538, 65536 + 23, 32767};
        static constexpr int32_t kWild[] = {309, -309, 400, -400, 32767, -32768, INT32_MAX, INT32_MIN};
        const uint32_t k = below(100);
        if (k < 80) return static_cast<int32_t>(below(7));
        if (k < 95 || cautious_) return pick(kEdges);
        return pick(kWild);
    }
    /* A flag: 0, 1, or another value whose low 16 bits count. */
    int32_t flag() {
        static constexpr int32_t kFlags[] = {0, 1, 0, 1, 5, -1, 65536, 65537};
        return pick(kFlags);
    }
    /* A currency name or caption text that fits a field of max characters
       when cautious. */
    std::string name(std::size_t max) {
        static constexpr const char *kNames[] = {
            "EUR", "USD", "euros", "d\xF3lares", "escudos", "c\xEAntimos", "centavos", "Valores em", "",
            "libras esterlinas", "Total, em moeda",
        };
        std::string n = pick(kNames);
        if (!cautious_ && chance(10)) n = std::string(max + 1 + below(40), static_cast<char>('A' + below(26)));
        if (n.size() > max) n.resize(max);
        return n;
    }
    /* An article code for the EAN-13 text: 12 or 13 digits mostly. */
    std::string code() {
        std::string c;
        const uint32_t k = below(100);
        const std::size_t n = k < 45 ? 12 : k < 90 ? 13 : below(16);
        for (std::size_t i = 0; i < n; ++i) c += static_cast<char>('0' + below(10));
        if (!cautious_ && chance(10) && !c.empty()) c[below(static_cast<uint32_t>(c.size()))] = "A-./ \xE9"[below(6)];
        return c;
    }

private:
    uint64_t &state_;
    bool cautious_;
};

/* A report function's Number argument: value times 100. */
inline EngineArg Vn(double value) { return {ufengine::V(value), -1}; }
inline EngineArg Bn(int16_t flag) { return {ufengine::B(flag), -1}; }
inline EngineArg Sn(std::string text) { return {ufengine::S(std::move(text)), -1}; }
inline EngineArg Hn(int step) { return {ufengine::N(0), step}; }

inline Step plain(std::string name, std::vector<Value> args) { return {std::move(name), false, std::move(args), {}}; }
inline Step report(std::string name, std::vector<EngineArg> args) { return {std::move(name), true, {}, std::move(args)}; }

/* The nine entry points, alike in every library. */
inline void entry_point_calls(Draw &d, Script &s) {
    for (const char *n : {"UFInitialize", "UFGetVersion", "UFGetFunctionDefStrings", "UFGetFunctionTemplates",
                          "UFGetFunctionExamples", "UFTerminate"})
        s.push_back(plain(n, {}));
    s.push_back(plain("UFStartJob", {I(static_cast<int32_t>(d.bits()))}));
    s.push_back(plain("UFEndJob", {I(static_cast<int32_t>(d.bits()))}));
    // The error table has index 0 only; another index the old libraries
    // read past it.
    std::string registo("\xFF\xFF\0\0", 4);
    if (!d.cautious()) registo[2] = static_cast<char>(d.below(256));
    Value r = Record(4);
    r.text = registo;
    s.push_back(plain("UFErrorRecovery", {r, I(0)}));
}

}  // namespace calls

#endif
