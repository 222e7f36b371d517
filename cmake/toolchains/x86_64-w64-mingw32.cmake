# 64-bit Windows DLLs with Debian's MinGW-w64 cross compiler
# (g++-mingw-w64-x86-64).  Test programs run under Wine's 64-bit loader,
# called directly (no binfmt registration, no 32-bit Wine).
set(UF_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine64-run.sh)
