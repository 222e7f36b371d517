#!/usr/bin/env bash
# The kernel runs i386 programs through qemu-i386 (binfmt_misc): this
# machine's kernel runs none of its own, so without it neither Wine's
# emulated 32-bit loader nor an i386 Linux program can start a child
# process.  Mounts binfmt_misc where it is not, installs Debian's
# qemu-user-binfmt, registers qemu-i386 where the package did not (Debian
# leaves out the machine's own family), and checks that the kernel took it.
# Fails with the kernel's reason where it refuses (the test command runs as
# root on its machine).
#   UF_SKIP_BINFMT=1   a developer without root: nothing registered, said so,
#                      and the tests that start child processes under an
#                      emulator are left out (CI never sets it)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=/proc/sys/fs/binfmt_misc
entry=$dir/qemu-i386
if [ -n "${UF_SKIP_BINFMT:-}" ]; then
  echo "binfmt: UF_SKIP_BINFMT is set: qemu-i386 is not registered for i386 programs; the tests of programs" \
    "that start child processes under qemu-i386 are left out"
  exit 0
fi
fail() {
  echo "binfmt: $1 (without root, set UF_SKIP_BINFMT=1 to leave out what needs it)" >&2
  exit 1
}
if [ -f "$entry" ] && head -n 1 "$entry" | grep -qx enabled; then
  exit 0
fi
if [ ! -f "$dir/register" ]; then
  why=$(mount -t binfmt_misc binfmt_misc "$dir" 2>&1) || fail "cannot mount binfmt_misc on $dir: $why"
fi
bash tools/setup.sh qemu-user qemu-user-binfmt
if [ ! -f "$entry" ]; then
  # qemu's own magic and mask for i386 ELF programs, and the interpreter
  # found by its path when a program starts.
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  why=$( (printf '%s' ":qemu-i386:M::$magic:$mask:/usr/bin/qemu-i386:" >"$dir/register") 2>&1) ||
    fail "the kernel refused to register qemu-i386: $why"
fi
[ -f "$entry" ] || fail "no $entry after registering"
if ! head -n 1 "$entry" | grep -qx enabled; then
  why=$( (echo 1 >"$entry") 2>&1) || fail "cannot enable $entry: $why"
fi
echo "binfmt: the kernel runs i386 programs through $(sed -n 's/^interpreter //p' "$entry")"
