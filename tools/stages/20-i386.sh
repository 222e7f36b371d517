#!/usr/bin/env bash
# The whole suite built for 32-bit x86 Linux (g++ -m32, SSE2 doubles) and
# run under qemu-i386 as CMake's cross-compiling emulator: engine records
# with 4-byte pointers, every export __stdcall.  GoogleTest is built with
# the same compiler from Debian's sources; benchmarks are not built.
#   UF_I386_BUILD_DIR   build folder (default build/i386)
set -euo pipefail
cd "$(dirname "$0")/../.."
B=${UF_I386_BUILD_DIR:-build/i386}
part() { echo "--- i386: $1 in $((SECONDS - t)) s"; t=$SECONDS; }

t=$SECONDS
bash tools/setup.sh qemu-user g++-multilib googletest
# The host's comparison sides and load checks are i386 programs started
# with posix_spawn: the kernel runs them through qemu-i386.
bash tools/binfmt-i386.sh
part "packages"
cmake --preset i386 -B "$B" >/dev/null
part "configure"
cmake --build "$B"
part "build"
ctest --test-dir "$B" --output-on-failure --timeout 600 -j2
part "suite under qemu-i386"
