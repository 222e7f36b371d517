#!/bin/sh
# Runs a 32-bit Windows program under Wine's 32-bit loader, for the tests
# of ufhost --install on the 32-bit set (whose build has no emulator of its
# own).  As cmake/toolchains/wine64-run.sh: WINEPREFIX defaults to this
# user's prefix under $TMPDIR, Mono and Gecko disabled.
set -e
: "${WINEPREFIX:=${TMPDIR:-/tmp}/uflibs-wine-$(id -u)}"
: "${WINEDEBUG:=-all}"
WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
loader=${UF_WINE32:-/usr/lib/wine/wine}
if [ ! -x "$loader" ]; then
  echo "wine32-run: no Wine loader at $loader (install Debian's wine32:i386)" >&2
  exit 127
fi
exec "$loader" "$@"
