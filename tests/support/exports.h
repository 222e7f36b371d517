/*
 * The export lists as the build reads them (generated from each library's
 * exports.txt).
 */
#ifndef TESTS_SUPPORT_EXPORTS_H
#define TESTS_SUPPORT_EXPORTS_H

#include <cstddef>
#include <span>
#include <string_view>

#include "uf_engine.h"

namespace exports {

struct Entry {
    std::string_view name;
    int ordinal;
    int bytes;
    std::string_view function;  // the C function behind the name
    std::string_view elf;       // the name an ELF build exports it by
};

inline constexpr Entry kSumlib[] = {
#include "sumlib_exports.inc"
};
inline constexpr Entry kMonlib[] = {
#include "monlib_exports.inc"
};
inline constexpr Entry kFxlib[] = {
#include "fxlib_exports.inc"
};

/* The name under which this platform's build exports a function: ELF
   builds export the three decorated Windows names by the function's own. */
inline const char *exported(const char *elf_name, const char *windows_name) {
#if defined(_WIN32)
    (void)elf_name;
    return windows_name;
#else
    (void)windows_name;
    return elf_name;
#endif
}

}  // namespace exports

#endif
