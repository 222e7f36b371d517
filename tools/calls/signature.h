/*
 * Calls through the public headers' declarations: the compiler gives each
 * export's argument and result types, and a call through a function
 * pointer of exactly that type.  The catalogues make their entries with it,
 * the host its set-up calls, the header tests their argument sizes.
 */
#ifndef CALLS_SIGNATURE_H
#define CALLS_SIGNATURE_H

#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "tools/calls/calls.h"

namespace calls {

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

/* A function of the C type F: its arity, and a call of it with arguments
   already of their C types, between around.enter() and around.leave(). */
template <class F>
struct CFunction;

template <class R, class... A>
struct CFunction<R(UFAPI *)(A...)> {
    using Arguments = std::tuple<A...>;
    static constexpr std::size_t arity = sizeof...(A);

    static Signature signature() { return {out_kind<R>(), {in_kind<A>()...}}; }

    template <class Bracket>
    static R call(void *fn, const Arguments &args, Bracket &&around) {
        const auto f = reinterpret_cast<R(UFAPI *)(A...)>(fn);
        around.enter();
        if constexpr (std::is_void_v<R>) {
            std::apply(f, args);
            around.leave();
        } else {
            R r = std::apply(f, args);
            around.leave();
            return r;
        }
    }
};

/* Nothing around the call. */
struct NothingAround {
    void enter() {}
    void leave() {}
};

/* The argument bytes of F, as Signature::argument_bytes counts them. */
template <class F>
uint32_t argument_bytes() {
    return CFunction<F>::signature().argument_bytes();
}

template <class F>
struct Call;

template <class R, class... A>
struct Call<R(UFAPI *)(A...)> {
    using C = CFunction<R(UFAPI *)(A...)>;

    template <std::size_t... I>
    static R invoke(void *fn, const Prepared &p, Around &around, std::index_sequence<I...>) {
        return C::call(fn, typename C::Arguments{argument<A>(p.slots()[I])...}, around);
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
    return {name, windows_name, CFunction<F>::signature(), &Call<F>::native};
}

}  // namespace calls

#endif
