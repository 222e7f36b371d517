/* The functions a public header declares, with the size of each one's
   argument list as the 32-bit stdcall convention counts it (what the
   callee removes, the number in a decorated Windows name). */
#ifndef TESTS_HOST_DECLARED_H
#define TESTS_HOST_DECLARED_H

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "uf_engine.h"

namespace hosttest {

struct Declared {
    std::string name;
    int bytes;
};

/* One argument's slot on a 32-bit stack: pointers take 4 bytes whatever
   this machine's size, everything else its size rounded up to 4. */
template <class T>
constexpr int slot() {
    if constexpr (std::is_pointer_v<T>)
        return 4;
    else
        return static_cast<int>((sizeof(T) + 3) / 4 * 4);
}

template <class F>
struct Bytes;
template <class R, class... A>
struct Bytes<R(UFAPI *)(A...)> {
    static constexpr int value = (0 + ... + slot<A>());
};

template <class F>
constexpr int argument_bytes() {
    return Bytes<F>::value;
}

std::vector<Declared> declared_sumlib();
std::vector<Declared> declared_monlib();
std::vector<Declared> declared_fxlib();

}  // namespace hosttest

#endif
