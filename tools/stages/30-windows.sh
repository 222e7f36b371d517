#!/usr/bin/env bash
# The drop-in Windows DLLs, 32-bit and 64-bit, built with MinGW-w64 and
# checked: export names and ordinals read back from each DLL, imports, the
# 32-bit argument sizes from the decorated symbols, the ordinals the callers
# were built against.  The test programs of each set run under Wine in a
# throw-away prefix: the 64-bit ones under its 64-bit loader, called
# directly, the 32-bit ones under its 32-bit loader run by qemu-i386.
#   UF_WIN_BUILD_PREFIX  build folders are <prefix>mingw32 and <prefix>mingw64
#                        (default build/)
set -euo pipefail
cd "$(dirname "$0")/../.."
P=${UF_WIN_BUILD_PREFIX:-build/}
part() { echo "--- windows: $1 in $((SECONDS - t)) s"; t=$SECONDS; }

t=$SECONDS
bash tools/setup.sh g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine64 wine32:i386 qemu-user googletest
part "packages"
# Child processes of Wine's emulated 32-bit loader (the comparison's sides,
# the install's load checks) start through the kernel's binfmt_misc.
bash tools/binfmt-i386.sh
part "qemu-i386 registered for i386 programs"

source tools/wine-prefix.sh

for preset in mingw32 mingw64; do
  B=$P$preset
  cmake --preset $preset -B "$B" >/dev/null
  part "$preset configure"
  cmake --build "$B"
  part "$preset build"
  if [ $preset = mingw32 ]; then
    echo "--- windows: mingw32 test programs run under Wine's 32-bit loader, emulated by qemu-i386;"
    echo "    left out there, and run in the other builds: the comparison and install tests (most of a"
    echo "    minute a process start; the package stage compares, installs and rolls back with the"
    echo "    unpacked win32 package there), the tests of threads running at once (*AtOnce: a signal can"
    echo "    give a thread another's identity there, see thread_identity), and those of the heap"
    echo "    (*Heap*), which skip on Windows: a skipped test ends an emulated process"
  fi
  # Each emulated 32-bit program spends most of a minute starting: two at a time.
  ctest --test-dir "$B" --output-on-failure --timeout 900 -j2
  part "$preset checks"
  echo "--- windows: $preset DLLs: $(cd "$B" && ls sumlib.dll monlib.dll fxlib.dll | tr '\n' ' ')in $B"
done
