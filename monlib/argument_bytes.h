/*
 * The size of an export's argument list under the 32-bit standard Windows
 * convention (what the callee removes), computed from its C++ parameter
 * types: every argument takes whole 4-byte slots, a pointer one slot
 * whatever the build's pointer width.  So the check holds on every
 * platform, not only where that convention exists.
 */
#ifndef MONLIB_ARGUMENT_BYTES_H
#define MONLIB_ARGUMENT_BYTES_H

#include <cstddef>
#include <type_traits>

#include "frame/uf_config.h"

namespace monlib {

template <class T>
constexpr std::size_t argument_slot_bytes() {
    if constexpr (std::is_pointer_v<T>) {
        return 4;
    } else {
        static_assert(std::is_arithmetic_v<T>, "plain exports take numbers and pointers");
        return (sizeof(T) + 3) / 4 * 4;
    }
}

template <class R, class... Args>
constexpr std::size_t argument_bytes(R(UF_STDCALL *)(Args...)) {
    return (std::size_t{0} + ... + argument_slot_bytes<Args>());
}

}  // namespace monlib

#endif
