/*
 * The floating-point environment of an export.
 *
 * Our libraries run inside hosts that set the floating-point environment
 * to suit themselves: some round toward zero, flush denormals, or unmask
 * invalid-operation, zero-divide and overflow exceptions so that they trap.
 * Our results may depend on none of that.  Every export therefore computes
 * under the default environment (every exception masked, round to nearest,
 * no flush-to-zero, no denormals-are-zero) and hands the caller's back as it
 * found it; its sticky flags may gain what our masked arithmetic raised.
 *
 * All our arithmetic is SSE2, so MXCSR is the environment that counts.  On
 * 32-bit x86 the calling convention still passes a double result in st(0),
 * also between our own functions, so the x87 only moves doubles there: exact
 * at 53 and 64 bits of precision and with its exceptions masked, but a trap
 * when a host unmasked invalid-operation and a NaN goes by.  There the x87
 * control word is set to the default as well when it is not masked at 53
 * or 64 bits, and any exception flag such moves raised that the host has
 * unmasked is cleared before its control word is back, so none is left
 * pending for it.
 *
 * Most callers run in the default environment already, so the usual case
 * is one read of MXCSR and a compare: loading MXCSR waits for the work in
 * flight and costs tens of nanoseconds, reading it about one.
 */
#ifndef FRAME_FP_ENV_H
#define FRAME_FP_ENV_H

#include <cstdint>
#include <type_traits>

#include "frame/float_bits.h"

namespace frame {

#if defined(__x86_64__) || defined(__i386__)

constexpr uint32_t kMxcsrFlags = 0x3F;      // the sticky exception flags
constexpr uint32_t kMxcsrDefault = 0x1F80;  // all masked, to nearest, no FTZ, no DAZ

inline uint32_t read_mxcsr() {
    uint32_t v;
    __asm__ __volatile__("stmxcsr %0" : "=m"(v));
    return v;
}
inline void write_mxcsr(uint32_t v) { __asm__ __volatile__("ldmxcsr %0" : : "m"(v) : "memory"); }

#if defined(__i386__)
constexpr uint16_t kX87Masks = 0x3F;
constexpr uint16_t kX87Default = 0x027F;  // 53-bit precision, to nearest, all masked
inline uint16_t read_x87_cw() {
    uint16_t v;
    __asm__ __volatile__("fnstcw %0" : "=m"(v));
    return v;
}
inline uint16_t read_x87_sw() {
    uint16_t v;
    __asm__ __volatile__("fnstsw %0" : "=m"(v));
    return v;
}
inline void write_x87_cw(uint16_t v) { __asm__ __volatile__("fldcw %0" : : "m"(v) : "memory"); }
inline void clear_x87_flags() { __asm__ __volatile__("fnclex" : : : "memory"); }
/* Moves of doubles are exact and raise nothing that traps. */
inline bool x87_quiet(uint16_t cw) { return (cw & kX87Masks) == kX87Masks && ((cw >> 8) & 3) >= 2; }
#endif

class DefaultFpEnv {
public:
    DefaultFpEnv() : caller_(read_mxcsr()) {
        if (changed()) write_mxcsr(kMxcsrDefault | (caller_ & kMxcsrFlags));
#if defined(__i386__)
        caller_x87_ = read_x87_cw();
        if (!x87_quiet(caller_x87_)) write_x87_cw(kX87Default);
#endif
    }
    ~DefaultFpEnv() {
        if (changed()) write_mxcsr((caller_ & ~kMxcsrFlags) | (read_mxcsr() & kMxcsrFlags));
#if defined(__i386__)
        if (!x87_quiet(caller_x87_)) {
            if ((read_x87_sw() & kX87Masks & ~caller_x87_) != 0) clear_x87_flags();
            write_x87_cw(caller_x87_);
        }
#endif
    }
    DefaultFpEnv(const DefaultFpEnv &) = delete;
    DefaultFpEnv &operator=(const DefaultFpEnv &) = delete;

private:
    bool changed() const { return (caller_ & ~kMxcsrFlags) != kMxcsrDefault; }
    uint32_t caller_;
#if defined(__i386__)
    uint16_t caller_x87_;
#endif
};

/* Makes a value look changed by an empty instruction, so the compiler can
   neither compute with it before the environment is set nor after it is
   handed back: volatile instructions keep their order. */
template <class T>
inline void pin(T &v) {
    if constexpr (std::is_floating_point_v<T>) {
        __asm__ __volatile__("" : "+x"(v));
    } else if constexpr (std::is_integral_v<T> || std::is_pointer_v<T>) {
        __asm__ __volatile__("" : "+r"(v));
    } else {
        __asm__ __volatile__("" : "+m"(v));
    }
}

#else

class DefaultFpEnv {};
template <class T>
inline void pin(T &) {}

#endif

/* A double on its way out.  On 32-bit x86 it travels in st(0), and loading
   a signalling NaN there quiets it and raises invalid-operation, which
   traps in a host that unmasked it; quieting it first gives the caller the
   very bits the load would have given in the default environment. */
inline double returned(double v) {
#if defined(__i386__)
    if (is_nan(v)) v = from_bits(bits_of(v) | (uint64_t{1} << 51));
#endif
    return v;
}
template <class T>
inline T returned(T v) {
    return v;
}

/* Runs an export's work under the default environment: the arguments are
   pinned after it is set, the result before it is handed back. */
template <class Work, class... Args>
inline auto guarded(Work &&work, Args... args) {
    DefaultFpEnv env;
    (pin(args), ...);
    using Result = decltype(work(args...));
    if constexpr (std::is_void_v<Result>) {
        work(args...);
    } else {
        Result r = returned(work(args...));
        pin(r);
        return r;
    }
}

}  // namespace frame

#endif
