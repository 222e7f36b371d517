/*
 * The C library heap's bytes in use, where the C library can tell (glibc
 * 2.33 and later); a test that counts on it skips elsewhere.
 */
#ifndef TESTS_SUPPORT_HEAP_H
#define TESTS_SUPPORT_HEAP_H

#include <cstddef>

#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
#include <malloc.h>
#define UF_TEST_HEAP_MEASURABLE 1
#else
#define UF_TEST_HEAP_MEASURABLE 0
#endif

namespace heap {

inline constexpr bool kMeasurable = UF_TEST_HEAP_MEASURABLE;

inline std::size_t in_use() {
#if UF_TEST_HEAP_MEASURABLE
    const auto m = mallinfo2();
    return m.uordblks + m.hblkhd;
#else
    return 0;
#endif
}

}  // namespace heap

#endif
