/*
 * ufhost.exe on Windows XP SP3, where the old libraries are installed.
 *
 * The C++ runtime of the MinGW-w64 toolchain links its POSIX threads layer
 * (winpthread) into every program, and that layer reads the clock with
 * GetTickCount64, which KERNEL32 has only from Windows Vista: imported, it
 * would stop ufhost.exe from starting on XP, however rarely it is called.
 * The import is answered here instead, from the performance counter that
 * Windows XP has, so the program imports nothing newer than XP SP3
 * (tests/windows: allowed_imports.txt and allowed_imports_ufhost.txt).
 */
#if defined(_WIN32)

#include <windows.h>

namespace {

/* Milliseconds since start-up: never wraps, never goes back. */
ULONGLONG WINAPI milliseconds() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    const auto c = static_cast<ULONGLONG>(count.QuadPart), f = static_cast<ULONGLONG>(frequency.QuadPart);
    // In two parts, so that a fast counter cannot overflow the product.
    return c / f * 1000 + c % f * 1000 / f;
}

}  // namespace

/* The import's pointer, under the name the callers' import references
   bear: defined here, the linker takes no KERNEL32 import for it. */
#if defined(_WIN64)
extern "C" ULONGLONG(WINAPI *const uf_get_tick_count_64)() __asm__("__imp_GetTickCount64");
#else
extern "C" ULONGLONG(WINAPI *const uf_get_tick_count_64)() __asm__("__imp__GetTickCount64@0");
#endif
extern "C" ULONGLONG(WINAPI *const uf_get_tick_count_64)() = milliseconds;

#endif
