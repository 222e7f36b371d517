# What both MinGW-w64 toolchains share; UF_MINGW_TRIPLE names the target.
set(CMAKE_SYSTEM_NAME Windows)

# The POSIX thread model gives the whole C++ library; winpthread is linked
# statically into every program and DLL like libgcc and libstdc++.
set(CMAKE_C_COMPILER ${UF_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${UF_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${UF_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${UF_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
