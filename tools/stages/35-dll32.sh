#!/usr/bin/env bash
# The shipped 32-bit DLLs, run.  pe32run, an i386 Linux program under
# qemu-i386, loads each DLL of build/mingw32 with its own PE loader and the
# i386 Linux build of the same source with the system's, puts both the same
# scripts (every export and table row, 100,000 calls in the default
# floating-point environment and 20,000 in each hostile one) and compares
# every result bit for bit; every call of the DLL is checked for the stdcall
# convention and the floating-point state it hands back.  qemu's translation
# log of the run then lists the rounding-sensitive x87 instructions that ran
# in DLL code: the list must be empty.
#   UF_I386_BUILD_DIR    the i386 build (default build/i386)
#   UF_WIN_BUILD_PREFIX  the Windows builds are <prefix>mingw32 (default build/)
set -euo pipefail
cd "$(dirname "$0")/../.."
I=${UF_I386_BUILD_DIR:-build/i386}
W=${UF_WIN_BUILD_PREFIX:-build/}mingw32
part() { echo "--- dll32: $1 in $((SECONDS - t)) s"; t=$SECONDS; }

t=$SECONDS
bash tools/setup.sh qemu-user g++-multilib googletest g++-mingw-w64-i686
cmake --preset i386 -B "$I" >/dev/null
cmake --build "$I" --target pe32run sumlib monlib fxlib
cmake --preset mingw32 -B "$W" >/dev/null
cmake --build "$W" --target sumlib monlib fxlib
part "builds"

work=$(mktemp -d "${TMPDIR:-/tmp}/uflibs-dll32.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
for lib in sumlib monlib fxlib; do
  qemu-i386 -d in_asm -D "$work/$lib.log" "$I/tools/pe32/pe32run" --maps "$work/$lib.maps" \
    compare "$W/$lib.dll" "$I/lib$lib.so" || status=1
  # The shipped DLL is stripped: the names of its code are in its debug file.
  i686-w64-mingw32-nm "$W/$lib.dll.debug" >"$work/$lib.nm"
  qemu-i386 "$I/tools/pe32/pe32run" scan-x87 --log "$work/$lib.log" --maps "$work/$lib.maps" \
    --nm "$lib.dll=$work/$lib.nm" | tail -n 20 || status=1
  part "$lib"
done
exit $status
