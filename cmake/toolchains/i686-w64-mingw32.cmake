# 32-bit Windows DLLs with Debian's MinGW-w64 cross compiler
# (g++-mingw-w64-i686).  The DLLs are what the report engine loads; nothing
# built here runs on this machine (Wine's 64-bit loader cannot load them).
set(UF_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)  # SSE2 doubles: see uf_warnings.cmake
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
