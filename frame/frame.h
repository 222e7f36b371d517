/*
 * The report-engine frame: engine records, parameter lookup, Number
 * decoding and encoding, the course of a report function, and the tables
 * handed to the engine.  Every library compiles its own copy.
 *
 * Engine records are byte layouts owned by the engine.  Their fields are
 * not aligned, so they are only ever read and written with memcpy.  Pointer
 * fields are pointer-wide: 4 bytes on a 32-bit target, 8 on a 64-bit one,
 * at the same byte offsets.
 */
#ifndef FRAME_FRAME_H
#define FRAME_FRAME_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>

#include "frame/basics.h"
#include "frame/fp_env.h"
#include "uf_engine.h"

namespace frame {

using ReportFn = UFReportFunction;

constexpr int32_t kOk = UF_OK;
constexpr int32_t kMissingParameter = UF_MISSING_PARAMETER;
constexpr uint16_t kTableTag = UF_TABLE_TAG;
constexpr int32_t kVersion = UF_VERSION;

/* Byte offsets inside the parameter block and the parameter element: the
   engine's records of uf_engine.h, read here with memcpy because nothing in
   them is aligned. */
constexpr std::size_t kBlockResult = UF_BLOCK_RESULT;
constexpr std::size_t kBlockFirstElement = UF_BLOCK_FIRST_ELEMENT;
constexpr std::size_t kElementNext = UF_ELEMENT_NEXT;
constexpr std::size_t kElementValue = UF_ELEMENT_VALUE;
static_assert(offsetof(UFParameterBlock, result) == kBlockResult);
static_assert(offsetof(UFParameterBlock, first) == kBlockFirstElement);
static_assert(offsetof(UFParameterElement, next) == kElementNext);
static_assert(offsetof(UFParameterElement, value) == kElementValue);
static_assert(offsetof(UFErrorRecord, error_index) == 2);
static_assert(offsetof(UFTableHeader, first) == 2, "the entry pointer stands right behind the tag");

inline const void *load_pointer(const void *record, std::size_t offset) {
    const void *p;
    std::memcpy(&p, static_cast<const unsigned char *>(record) + offset, sizeof p);
    return p;
}

inline double element_number(const void *element) {
    double d;
    std::memcpy(&d, static_cast<const unsigned char *>(element) + kElementValue, sizeof d);
    return d;
}

/* An integer argument: Number / 100, truncated toward zero.  NaN and values
   outside the 32-bit range give INT32_MIN, as the x86 truncating conversion
   does, instead of an undefined conversion. */
inline int32_t decode_integer(double number) {
    const double v = number / 100.0;
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(v);
}

/* Parameter kinds: how one element is decoded. */
struct Amount {  // an amount, rate or other quantity
    using type = double;
    static type decode(const void *e) { return element_number(e) / 100.0; }
};
struct Integer {  // a count, code, line type, line number or handle
    using type = int32_t;
    static type decode(const void *e) { return decode_integer(element_number(e)); }
};
struct Short {  // an integer of which the low 16 bits count, signed
    using type = int16_t;
    static type decode(const void *e) { return low16(decode_integer(element_number(e))); }
};
struct Boolean {
    using type = int16_t;
    static type decode(const void *e) {
        int16_t v;
        std::memcpy(&v, static_cast<const unsigned char *>(e) + kElementValue, sizeof v);
        return v;
    }
};
struct String {
    using type = const char *;
    static type decode(const void *e) { return static_cast<const char *>(load_pointer(e, kElementValue)); }
};

/* Results.  A work function returns one of:
     double                - a Number, stored times 100;
     std::optional<double> - a Number, or nothing stored;
     const char *          - a text, copied into the engine's buffer;
     TextBuffer<N>         - a text composed in storage of the call;
     void                  - nothing stored. */

inline void store(void *block, double value) {
    const double n = value * 100.0;
    std::memcpy(static_cast<unsigned char *>(block) + kBlockResult, &n, sizeof n);
}
inline void store(void *block, std::optional<double> value) {
    if (value) store(block, *value);
}
/* The engine's buffer holds the longest text a function can deliver. */
inline void store(void *block, const char *text) {
    char *buffer = static_cast<char *>(const_cast<void *>(load_pointer(block, kBlockResult)));
    std::strcpy(buffer, text);
}
template <std::size_t N>
inline void store(void *block, const TextBuffer<N> &text) {
    store(block, text.c_str());
}

/* The course of every report function: look up the parameters, return 6
   before touching anything when one is missing, decode, work, store; all
   of it in the default floating-point environment. */
template <class... Kinds, class Work>
inline int32_t report(void *block, Work &&work) {
    DefaultFpEnv env;
    constexpr std::size_t n = sizeof...(Kinds);
    const void *elements[n > 0 ? n : 1] = {};
    if constexpr (n > 0) {
        const void *e = load_pointer(block, kBlockFirstElement);
        for (std::size_t i = 0; i < n; ++i) {
            if (e == nullptr) return kMissingParameter;
            elements[i] = e;
            e = load_pointer(e, kElementNext);
        }
    }
    auto run = [&]<std::size_t... I>(std::index_sequence<I...>) { return work(Kinds::decode(elements[I])...); };
    using Result = decltype(run(std::make_index_sequence<n>{}));
    if constexpr (std::is_void_v<Result>) {
        run(std::make_index_sequence<n>{});
    } else {
        store(block, run(std::make_index_sequence<n>{}));
    }
    return kOk;
}

/* ---- Tables handed to the engine ---- */

/* One row of a library's table, the single place that lists it. */
struct Row {
    const char *definition;
    const char *templ;
    const char *example;
    ReportFn function;
    bool exported;  // also exported under its name
};

using TableHeader = UFTableHeader;
using DefinitionRow = UFDefinitionRow;

template <std::size_t N>
struct Tables {
    DefinitionRow definitions[N + 1] = {};
    const char *templates[N + 1] = {};
    const char *examples[N + 1] = {};
    constexpr explicit Tables(const Row *rows) {
        for (std::size_t i = 0; i < N; ++i) {
            definitions[i] = {rows[i].definition, rows[i].function, nullptr};
            templates[i] = rows[i].templ;
            examples[i] = rows[i].example;
        }
    }
};

/* What the entry points hand over; each library defines it with
   FRAME_TABLES. */
struct LibraryTables {
    const TableHeader *definitions;
    const TableHeader *templates;
    const TableHeader *examples;
    const Row *rows;
    std::size_t count;
};
extern const LibraryTables kLibraryTables;

extern const char *const kErrorTable[1];

}  // namespace frame

/* The nine entry points, alike in every library.  uf_engine.h gives only
   their types, since a program that loads two libraries reaches them
   through each one. */
extern "C" {
UFEXTERN int32_t UFAPI UFInitialize(void);
UFEXTERN int32_t UFAPI UFTerminate(void);
UFEXTERN int32_t UFAPI UFGetVersion(void);
UFEXTERN const UFTableHeader *UFAPI UFGetFunctionDefStrings(void);
UFEXTERN const UFTableHeader *UFAPI UFGetFunctionTemplates(void);
UFEXTERN const UFTableHeader *UFAPI UFGetFunctionExamples(void);
UFEXTERN void UFAPI UFStartJob(uint32_t job);
UFEXTERN void UFAPI UFEndJob(uint32_t job);
UFEXTERN const char *UFAPI UFErrorRecovery(const UFErrorRecord *record, uint32_t unused);
}

#define FRAME_TABLES(rows)                                                                                            \
    namespace frame {                                                                                                 \
    constexpr Tables<std::size(rows)> kTables{std::data(rows)};                                                       \
    constexpr TableHeader kDefinitionHeader{kTableTag, kTables.definitions};                                          \
    constexpr TableHeader kTemplateHeader{kTableTag, kTables.templates};                                              \
    constexpr TableHeader kExampleHeader{kTableTag, kTables.examples};                                                \
    extern const LibraryTables kLibraryTables{&kDefinitionHeader, &kTemplateHeader, &kExampleHeader, std::data(rows), \
                                              std::size(rows)};                                                       \
    }

#endif
