#!/usr/bin/env bash
# The drop-in Windows DLLs, 32-bit and 64-bit, built with MinGW-w64 and
# checked: export names and ordinals read back from each DLL, imports, the
# 32-bit argument sizes from the decorated symbols, the ordinals the callers
# were built against.  The 64-bit set is also loaded by a test program under
# Wine's 64-bit loader, called directly in a throw-away prefix.
#   UF_WIN_BUILD_PREFIX  build folders are <prefix>mingw32 and <prefix>mingw64
#                        (default build/)
set -euo pipefail
cd "$(dirname "$0")/../.."
P=${UF_WIN_BUILD_PREFIX:-build/}
part() { echo "--- windows: $1 in $((SECONDS - t)) s"; t=$SECONDS; }

t=$SECONDS
bash tools/setup.sh g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine64 googletest
part "packages"

source tools/wine-prefix.sh

for preset in mingw32 mingw64; do
  B=$P$preset
  cmake --preset $preset -B "$B" >/dev/null
  part "$preset configure"
  cmake --build "$B"
  part "$preset build"
  ctest --test-dir "$B" --output-on-failure --timeout 300
  part "$preset checks"
  echo "--- windows: $preset DLLs: $(cd "$B" && ls sumlib.dll monlib.dll fxlib.dll | tr '\n' ' ')in $B"
done
