/*
 * What the fuzz targets share: a reader that turns the fuzzer's bytes into
 * values (running dry gives zeros, never an error), hostile doubles, the
 * report-engine stand-in with its findings turned into invariants, and the
 * check that stops a run on a broken one.
 */
#ifndef FUZZ_FUZZ_H
#define FUZZ_FUZZ_H

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "tools/engine/engine.h"

namespace fuzz {

[[noreturn]] inline void fail(const char *what, const char *file, int line) {
    std::fprintf(stderr, "fuzz invariant broken at %s:%d: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}
#define FUZZ_CHECK(cond)                                      \
    do {                                                      \
        if (!(cond)) ::fuzz::fail(#cond, __FILE__, __LINE__); \
    } while (0)

/* Same bits, or both NaN (a NaN's payload is not a result anybody reads). */
inline bool same(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b) || (std::isnan(a) && std::isnan(b));
}

class Input {
public:
    Input(const uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    uint8_t u8() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint16_t u16() { return static_cast<uint16_t>(u8() | (u8() << 8)); }
    uint32_t u32() { return u16() | (static_cast<uint32_t>(u16()) << 16); }
    uint64_t u64() { return u32() | (static_cast<uint64_t>(u32()) << 32); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    bool flip() { return (u8() & 1) != 0; }
    /* Any length, any bytes (a zero byte ends the text early, as in C). */
    std::string text() {
        std::size_t n = u8();
        if (n == 255) n = u16();
        std::string s;
        for (std::size_t i = 0; i < n && !empty(); ++i) s.push_back(static_cast<char>(u8()));
        return s;
    }
    /* A double from the edges of the format, a small decimal, or raw bits. */
    double number();
    /* An integer argument: small values, the 16-bit edges, or raw bits. */
    int32_t integer();

private:
    const uint8_t *data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// clang-format off
inline constexpr double kEdges[] = {
    0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 0.005, 0.995, 2.5, 100.0, 1e-300, -1e-300,
    std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
    std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
    std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
    2147483647.0, -2147483648.0, 2147483648.0, 4294967296.0,
    1e12, 999999999999.99, 1e15, 1e300, 9007199254740993.0,
    65535.0, 65536.0, 32768.0,
};
// clang-format on

inline double Input::number() {
    const uint8_t k = u8();
    if (k < 64) return kEdges[k % std::size(kEdges)];
    if (k < 192) return static_cast<double>(static_cast<int32_t>(u32())) / 100.0;  // cents
    if (k < 224) return static_cast<double>(static_cast<int16_t>(u16()));
    return std::bit_cast<double>(u64());
}

inline int32_t Input::integer() {
    const uint8_t k = u8();
    if (k < 128) return static_cast<int8_t>(u8());
    if (k < 160) {
        static constexpr int32_t edges[] = {0, 1, -1, 32767, -32768, 65535, 65536, 65537, INT32_MAX, INT32_MIN};
        return edges[u8() % std::size(edges)];
    }
    return i32();
}

/* ---- the report-engine stand-in, with its findings as invariants ---- */

using Param = ufengine::Arg;
using Outcome = ufengine::Outcome;
using Row = ufengine::Row;
using ufengine::Type;

/* The longest text a report function delivers is 255 characters. */
constexpr std::size_t kTextCapacity = 256;

/* Calls fn as the engine would and stops the run when the library did what
   it may not: write outside the result, touch a parameter, leave a text
   without its end (an overrun of the buffer, exactly its capacity, the
   sanitizer sees). */
inline Outcome call(UFReportFunction fn, const std::vector<Param> &params, bool string_result,
                    std::size_t text_capacity = kTextCapacity) {
    ufengine::Call c(params, string_result, text_capacity);
    const Outcome out = c.outcome(fn(c.block()));
    FUZZ_CHECK(!out.wrote_outside);
    FUZZ_CHECK(out.terminated);
    return out;
}

inline bool returns_string(const Row &r) { return r.result == Type::String; }

/* The library's rows, read once through its entry points. */
const std::vector<Row> &table();
/* The row of the named function; stops the run if there is none. */
const Row &row(const std::string &name);

/* ---- what the conversion targets share ---- */

/* A text of the caller's exactly as long as it is, for the library to read
   (a read past it shows under the sanitizer); and as a field of max
   characters keeps it: cut at its first zero and to max. */
inline std::unique_ptr<char[]> exact(const std::string &text) {
    std::unique_ptr<char[]> p(new char[text.size() + 1]);
    std::memcpy(p.get(), text.data(), text.size());
    p[text.size()] = 0;
    return p;
}
inline std::string kept(const std::string &text, std::size_t max) { return std::string(text.c_str()).substr(0, max); }

/* What a report function without parameters stores. */
std::string text_of(const char *name);
double number_of(const char *name);
/* A report function's Number for parameters named by letters. */
template <class Parameter>
double report_number(const char *name, const char *letters, Parameter parameter) {
    std::vector<Param> ps;
    for (const char *p = letters; *p != 0; ++p) ps.push_back(parameter(*p));
    const Outcome out = fuzz::call(row(name).function, ps, false);
    FUZZ_CHECK(out.error == UF_OK && !out.untouched);
    return out.number;
}

/* A name proxy appending into a buffer with exactly room more bytes than
   the text it holds, as large as the proxy layer must make it. */
std::string append(char *(UFAPI *proxy)(char *), const std::string &before, std::size_t room);

/* The four names of a settings record, through the report rows and the
   name proxies: the base, the alternative, the working one alone and the
   caption.  The proxies append to whatever the caller's buffer holds; the
   caption one writes afresh into a buffer exactly as large as the proxy
   layer makes it. */
using NameProxy = char *(UFAPI *)(char *);
struct Names {
    const char *rows[4];
    NameProxy proxies[4];
    std::size_t room;            // bytes the proxy layer adds for a name
    std::size_t caption_buffer;  // bytes it gives the caption
};
void check_names(const Names &n, const std::string (&expected)[4], const std::string &before);
/* The same for a model that knows its names and caption; the text before
   comes from the input. */
template <class Settings>
void check_names(const Names &n, Input &in, const Settings &s) {
    const std::string working = s.working != 0 ? s.alt_name : s.base_name;
    check_names(n, {s.base_name, s.alt_name, working, s.caption(working)}, in.text().c_str());
}

/* The working-currency switch of a settings model: set from a flag (its
   low 16 bits count), or toggled. */
template <class Settings>
void set_working(Settings &s, int16_t(UFAPI *set)(int32_t), int32_t flag) {
    FUZZ_CHECK(set(flag) == frame::low16(flag));
    s.working = frame::low16(flag);
}
template <class Settings>
void toggle_working(Settings &s, int32_t(UFAPI *troca)()) {
    const int32_t now = troca();
    FUZZ_CHECK(now == (s.working == 0 ? 1 : 0));
    s.working = static_cast<int16_t>(now);
}

/* Source rate, target rate and decimals of a conversion; equal nonzero
   rates convert nothing. */
struct Operands {
    double from, to;
    int16_t d;
};

/* A conversion of a target's table: its plain export, its proxy and report
   twins, and the model of the operands it must hand the conversion step. */
template <class Settings, class Args>
struct Conversion {
    const char *name;
    double (*plain)(const Args &);
    double (*proxy)(const Args &);  // null when there is no proxy twin
    const char *report;             // row of the report twin, or null
    const char *params;             // the report's parameters, by Args field
    Operands (*model)(const Settings &, const Args &);
};

/* One conversion of a table: the plain export against the rule with the
   operands the model gives, its proxy and report twins against it. */
template <class Conversion, class Settings, class Args, class Step>
void check_conversion(const Conversion &c, const Settings &s, const Args &a, Step step) {
    const double plain = c.plain(a);
    const auto o = c.model(s, a);
    FUZZ_CHECK(same(plain, step(s, a.v(), o.from, o.to, o.d)));
    if (c.proxy != nullptr) FUZZ_CHECK(same(c.proxy(a), plain));
    if (c.report != nullptr)
        FUZZ_CHECK(same(report_number(c.report, c.params, [&](char k) { return a.parameter(k); }), plain * 100.0));
}

}  // namespace fuzz

#endif
