#!/bin/sh
# Runs a 32-bit Windows program under Wine's 32-bit loader, itself run by
# qemu-i386: this machine's kernel runs no i386 programs of its own.
#
# The prefix is made by the 64-bit wineboot (the 32-bit one cannot run
# here), and its syswow64 folder filled with the i386 PE files of Debian's
# wine32 where wineboot left it empty.  The prefix and its settings:
# wine-env.sh.
# Each start takes the better part of a minute (the emulator translates
# Wine's own start-up).  A program that starts child processes runs this way
# once the kernel runs i386 programs through qemu-i386 (tools/binfmt-i386.sh):
# Wine's loader then starts its own i386 programs as any program does;
# without that it must not try (WINELOADERNOEXEC), and no child can start.
# Threads that run at the same time are not reliable here: qemu-i386 keeps
# one thread descriptor for the whole process, and a thread that loads its
# %fs again (in Wine's signal handler, or as it starts beside others) can
# take another thread's TEB (tests/windows/thread_identity).
set -e
. "$(dirname "$0")/wine-env.sh"
loader=${UF_WINE32:-/usr/lib/wine/wine}
pe_files=/usr/lib/i386-linux-gnu/wine/i386-windows
for need in "$loader" /usr/lib/wine/wine64 "$pe_files/kernel32.dll"; do
  if [ ! -e "$need" ]; then
    echo "wine32-run: no $need (install Debian's wine64 and wine32:i386, and qemu-user)" >&2
    exit 127
  fi
done
syswow64=$WINEPREFIX/drive_c/windows/syswow64
if [ ! -f "$syswow64/kernel32.dll" ]; then
  mkdir -p "$WINEPREFIX"
  # One run makes the prefix; others started at the same time wait for it.
  (
    flock 9
    if [ ! -f "$syswow64/kernel32.dll" ]; then
      /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true
      mkdir -p "$syswow64"
      cp -n "$pe_files"/* "$syswow64"/
    fi
  ) 9>"$WINEPREFIX/.uflibs-prefix.lock"
fi
if [ "$(head -n 1 /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null)" = enabled ]; then
  exec qemu-i386 -L / "$loader" "$@"
fi
WINELOADERNOEXEC=1 exec qemu-i386 -L / "$loader" "$@"
