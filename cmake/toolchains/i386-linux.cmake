# 32-bit x86 Linux with the host g++ and -m32 (g++-multilib).  This machine
# cannot run 32-bit code natively: test programs run under qemu-i386 (Debian's
# qemu-user), called directly as the cross-compiling emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)  # SSE2 doubles: see uf_warnings.cmake
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
# 64-bit file offsets: the 32-bit calls' readdir fails with EOVERFLOW under
# qemu-i386 wherever the file system gives 64-bit directory offsets, as
# ext4 does (ufhost --installed would find no backup folder).
set(CMAKE_C_FLAGS_INIT "-m32 -D_FILE_OFFSET_BITS=64")
# GCC 12 at -O3 on 32-bit targets warns of overlapping memcpy inside
# libstdc++'s own string code (char_traits.h) where none can happen; the
# 64-bit builds keep the warning.
set(CMAKE_CXX_FLAGS_INIT "-m32 -D_FILE_OFFSET_BITS=64 -Wno-restrict")
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -m32)

find_program(UF_QEMU_I386 qemu-i386)
if(UF_QEMU_I386)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${UF_QEMU_I386})
endif()
# A test program's own child processes (ufhost's comparison sides and load
# checks, started with posix_spawn) are i386 programs too: they start once
# the kernel runs those through qemu-i386 (tools/binfmt-i386.sh).
if(EXISTS /proc/sys/fs/binfmt_misc/qemu-i386)
  set(UF_I386_CHILDREN ON)
else()
  set(UF_I386_CHILDREN OFF)
endif()
