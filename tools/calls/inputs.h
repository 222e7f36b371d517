/*
 * The inputs the catalogues draw from: amounts, rates, numbers of decimals,
 * names and codes, mostly ordinary, sometimes at the edges of their types.
 * A cautious draw leaves out what the old libraries are known to get wrong
 * (names longer than their fields, codes that are not digits, integers and
 * decimals beyond the ranges a report can pass, null pointers).
 */
#ifndef CALLS_INPUTS_H
#define CALLS_INPUTS_H

#include <bit>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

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
    template <class T>
    const T &pick(const std::vector<T> &items) {
        return items[below(static_cast<uint32_t>(items.size()))];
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
        // clang-format off
        static constexpr double kEdges[] = {
            0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 0.005, 0.995, 2.5,
            1.005, 0.285, 19.9949, 2.4995, 1.49999, 99.5, 1e-300,
            std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
            std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
            2147483647.0, -2147483648.0, 4294967296.0,
            999999999999.99, 1e12, 1e15, 9007199254740993.0, 454454454454.54,
        };
        // clang-format on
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
        static constexpr int32_t kEdges[] = {-2, -1, 23, -23, 210, 308, -308, 65538, 65536 + 23};
        static constexpr int32_t kWild[] = {309, -309, 400, -400, 32767, -32768, INT32_MAX, INT32_MIN};
        const uint32_t k = below(100);
        if (k < 80) return static_cast<int32_t>(below(7));
        if (k < 95 || cautious_) return pick(kEdges);
        return pick(kWild);
    }
    /* A report function's integer parameter, which the engine hands over as
       a Number: a number of decimals, or now and then, when not cautious, a
       value beyond the 32-bit range. */
    double report_integer() {
        static constexpr double kBeyond[] = {2147483648.0, -2147483649.0, 4294967296.0, 4294967298.0,
                                             1e10,         -1e15,         1e300};
        if (!cautious_ && chance(5)) return pick(kBeyond);
        return decimals();
    }
    /* A flag: 0, 1, or another value whose low 16 bits count. */
    int32_t flag() {
        static constexpr int32_t kFlags[] = {0, 1, 0, 1, 5, -1, 65536, 65537};
        return pick(kFlags);
    }
    /* A currency name or caption text for a field of max characters: one
       that fits when cautious, now and then a longer one when not. */
    std::string name(std::size_t max) {
        std::string n = short_name(max);
        if (!cautious_ && chance(10)) n = std::string(max + 1 + below(40), static_cast<char>('A' + below(26)));
        return n;
    }
    /* One that always fits: what a caller's buffer holds before a call that
       appends to it, which no library could keep inside the buffer. */
    std::string short_name(std::size_t max) {
        static constexpr const char *kNames[] = {
            "EUR",      "USD",        "euros", "d\xF3lares",        "escudos",         "c\xEAntimos",
            "centavos", "Valores em", "",      "libras esterlinas", "Total, em moeda",
        };
        std::string n = pick(kNames);
        if (n.size() > max) n.resize(max);
        return n;
    }
    /* A caller's buffer of size bytes for a name, holding one of max
       characters that a call may append to; now and then, when not
       cautious, a null pointer. */
    Value name_buffer(std::size_t size, std::size_t max) {
        if (chance(5) && !cautious_) return Null(In::OutText);
        return Buffer(size, short_name(max));
    }
    /* A text argument: the text, or now and then, when not cautious, a null
       pointer. */
    Value text_or_null(std::string text) {
        if (!cautious_ && chance(4)) return Null(In::Text);
        return T(std::move(text));
    }
    /* A caller's text buffer of that size, or now and then, when not
       cautious, a null pointer. */
    Value buffer_or_null(std::size_t size) {
        if (!cautious_ && chance(3)) return Null(In::OutText);
        return Buffer(size);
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
inline Step report(std::string name, std::vector<EngineArg> args) {
    return {std::move(name), true, {}, std::move(args)};
}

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

/* A library's table rows, each definition taken apart as the engine
   takes it. */
template <std::size_t N>
std::vector<ufengine::Row> rows_of(const char *const (&definitions)[N]) {
    std::vector<ufengine::Row> rows(N);
    for (std::size_t i = 0; i < N; ++i) ufengine::parse_definition(rows[i].definition = definitions[i], rows[i]);
    return rows;
}

/* A library's table rows from those definitions, taken apart once, on
   first use. */
template <const auto &definitions>
const std::vector<ufengine::Row> &rows_once() {
    static const std::vector<ufengine::Row> rows = rows_of(definitions);
    return rows;
}

/* A call of a table row: the first Number an amount, or the step of a
   handle when handle_step is one; a later Number a rate, but the last of
   three or more a number of decimals; a Boolean a flag; a String a name.
   How a row that no script names yet is called. */
inline Step any_row(Draw &d, const ufengine::Row &row, int handle_step = -1) {
    int numbers = 0, seen = 0;
    for (ufengine::Type t : row.parameters) numbers += t == ufengine::Type::Number;
    std::vector<EngineArg> args;
    for (ufengine::Type t : row.parameters) {
        if (t == ufengine::Type::Boolean) {
            args.push_back(Bn(static_cast<int16_t>(d.flag())));
        } else if (t == ufengine::Type::String) {
            args.push_back(Sn(d.name(40)));
        } else if (seen++ == 0) {
            args.push_back(handle_step >= 0 ? Hn(handle_step) : Vn(d.amount()));
        } else {
            args.push_back(Vn(seen == numbers && numbers > 2 ? d.report_integer() : d.rate()));
        }
    }
    return report(row.name, std::move(args));
}

/* A script of a currency library: now and then the entry points, nearly
   always a set-up first (before it every rate is 0), then 20 to 79 calls. */
template <void (*inicializa)(Draw &, Script &), void (*uma_chamada)(Draw &, Script &)>
void currency_script(uint64_t &random, bool cautious, Script &out) {
    Draw d(random, cautious);
    out.clear();
    if (d.chance(5)) entry_point_calls(d, out);
    if (d.chance(95)) inicializa(d, out);
    for (uint32_t n = 20 + d.below(60), i = 0; i < n; ++i) uma_chamada(d, out);
}

/* What a cautious script of a currency library leaves out. */
inline const std::vector<const char *> kCurrencyLeftOut = {
    "currency names longer than their fields",
    "numbers of decimals beyond +/-308, integers beyond the 32-bit range in report functions",
    "amounts of random bit patterns (beyond the edge values, which are put)",
    "null pointers for the caller's name buffers",
    "error-table indexes other than 0",
};

/* A currency library's catalogue: c, with what a cautious script of a
   currency library leaves out, and the library's conversions, decimals
   readers and names writers. */
template <std::size_t D, std::size_t N>
Catalogue currency_catalogue(Catalogue c, const std::vector<Roles> &conversions, const char *const (&decimals)[D],
                             const char *const (&names)[N]) {
    c.left_out = kCurrencyLeftOut;
    c.conversions = conversions;
    c.decimals = {std::begin(decimals), std::end(decimals)};
    c.names = {std::begin(names), std::end(names)};
    return c;
}

}  // namespace calls

#endif
