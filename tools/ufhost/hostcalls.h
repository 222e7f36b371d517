/*
 * The host application's set-up calls of monlib and fxlib, which the host
 * makes with their own C signatures (those of the public headers), not
 * through the report engine's parameter block.
 *
 * Arguments: a C double takes a Number (its value as written, not times
 * 100); a C integer takes a whole Number within 32 bits, true or false; a
 * C text takes a String.
 */
#ifndef UFHOST_HOSTCALLS_H
#define UFHOST_HOSTCALLS_H

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ufhost/value.h"

namespace ufhost {

struct HostCall {
    const char *name;
    const char *library;  // the library that exports it
    std::size_t arity;
    const char *signature;  // for listings: "(text, int, double, ...)"
    /* Calls the function at `symbol`; false and a reason when an argument
       does not fit its C type. */
    bool (*invoke)(void *symbol, const std::vector<Value> &args, Value &result, std::string &error);
};

std::span<const HostCall> host_calls();
const HostCall *find_host_call(std::string_view name);

}  // namespace ufhost

#endif
