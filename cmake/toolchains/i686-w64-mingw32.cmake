# 32-bit Windows DLLs with Debian's MinGW-w64 cross compiler
# (g++-mingw-w64-i686).  The DLLs are what the report engine loads.  Test
# programs run under Wine's 32-bit loader, itself under qemu-i386, which
# takes most of a minute to start each (wine32-run.sh).
set(UF_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)  # SSE2 doubles: see uf_warnings.cmake
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine32-run.sh)
set(UF_WINE32_EMULATED ON)  # slow starts, no threads at once: see wine32-run.sh
# Child processes start there once the kernel runs i386 programs through
# qemu-i386 (tools/binfmt-i386.sh, which the Windows stage runs).
if(EXISTS /proc/sys/fs/binfmt_misc/qemu-i386)
  set(UF_WINE32_CHILDREN ON)
else()
  set(UF_WINE32_CHILDREN OFF)
endif()
