/*
 * Catalogue entries from the public headers' declarations: the compiler
 * gives each export's argument and result types, and a call through a
 * function pointer of exactly that type.  Included by the catalogues only.
 */
#ifndef CALLS_SIGNATURE_H
#define CALLS_SIGNATURE_H

#include <cstdint>
#include <type_traits>
#include <utility>

#include "tools/calls/calls.h"

namespace calls {

/* How a result reads; defined in calls.cpp. */
Result render_i16(int16_t v);
Result render_i32(int32_t v);
Result render_f64(double v);
Result render_text(const char *p, const Prepared &args);
Result render_table(const UFTableHeader *header, bool definitions);
Result render_void();
/* A report function's outcome: its error number and what it stored. */
Result render_outcome(const ufengine::Outcome &o, bool string_result);
/* The caller's buffers after the call, added to a result. */
Result with_buffers(Result r, const Prepared &args);

template <class T>
constexpr In in_kind() {
    if constexpr (std::is_same_v<T, double>) {
        return In::F64;
    } else if constexpr (std::is_same_v<T, const char *>) {
        return In::Text;
    } else if constexpr (std::is_same_v<T, char *>) {
        return In::OutText;
    } else if constexpr (std::is_pointer_v<T>) {
        return In::OutRecord;  // a record of the caller's, read or written
    } else {
        static_assert(std::is_integral_v<T> && sizeof(T) == 4, "exports take 32-bit slots, doubles and pointers");
        return In::I32;
    }
}

template <class R>
constexpr Out out_kind() {
    if constexpr (std::is_void_v<R>) {
        return Out::Void;
    } else if constexpr (std::is_same_v<R, double>) {
        return Out::F64;
    } else if constexpr (std::is_same_v<R, int16_t>) {
        return Out::I16;
    } else if constexpr (std::is_pointer_v<R>) {
        return Out::Text;
    } else {
        static_assert(std::is_same_v<R, int32_t>, "results are void, 16- or 32-bit integers, doubles or texts");
        return Out::I32;
    }
}

template <class T>
T argument(const Prepared::Slot &s) {
    if constexpr (std::is_same_v<T, double>) {
        return s.d;
    } else if constexpr (std::is_pointer_v<T>) {
        return static_cast<T>(s.p);
    } else {
        return static_cast<T>(s.i);
    }
}

template <class F>
struct Call;

template <class R, class... A>
struct Call<R(UFAPI *)(A...)> {
    static Signature signature() { return {out_kind<R>(), {in_kind<A>()...}}; }

    template <std::size_t... I>
    static R invoke(void *fn, const Prepared &p, Around &around, std::index_sequence<I...>) {
        const auto f = reinterpret_cast<R(UFAPI *)(A...)>(fn);
        around.enter();
        if constexpr (std::is_void_v<R>) {
            f(argument<A>(p.slots()[I])...);
            around.leave();
        } else {
            R r = f(argument<A>(p.slots()[I])...);
            around.leave();
            return r;
        }
    }

    static Result native(void *fn, const Prepared &p, Around &around) {
        const auto seq = std::index_sequence_for<A...>{};
        if constexpr (std::is_void_v<R>) {
            invoke(fn, p, around, seq);
            return with_buffers(render_void(), p);
        } else if constexpr (std::is_pointer_v<R>) {
            return with_buffers(render_text(reinterpret_cast<const char *>(invoke(fn, p, around, seq)), p), p);
        } else if constexpr (std::is_same_v<R, double>) {
            return with_buffers(render_f64(invoke(fn, p, around, seq)), p);
        } else if constexpr (std::is_same_v<R, int16_t>) {
            return with_buffers(render_i16(invoke(fn, p, around, seq)), p);
        } else {
            return with_buffers(render_i32(invoke(fn, p, around, seq)), p);
        }
    }
};

/* An entry for an export whose type the compiler knows. */
template <class F>
Entry entry(const char *name, const char *windows_name) {
    return {name, windows_name, Call<F>::signature(), &Call<F>::native};
}

}  // namespace calls

#endif
