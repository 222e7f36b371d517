/* The functions a public header declares, with the size of each one's
   argument list as the 32-bit stdcall convention counts it (what the
   callee removes, the number in a decorated Windows name). */
#ifndef TESTS_HOST_DECLARED_H
#define TESTS_HOST_DECLARED_H

#include <string>
#include <vector>

#include "tools/calls/signature.h"

namespace hosttest {

struct Declared {
    std::string name;
    int bytes;
};

/* The argument bytes of a declared function type, as the calls count them. */
template <class F>
int argument_bytes() {
    return static_cast<int>(calls::argument_bytes<F>());
}

std::vector<Declared> declared_sumlib();
std::vector<Declared> declared_monlib();
std::vector<Declared> declared_fxlib();

}  // namespace hosttest

#endif
