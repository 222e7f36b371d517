#!/bin/sh
# Runs a 64-bit Windows program under Wine's 64-bit loader, called directly.
#
# WINEPREFIX defaults to a prefix of this user's under $TMPDIR, made on the
# first run (a few seconds); stages that want a throw-away prefix set their
# own.  Mono and Gecko are disabled so a first run installs nothing and
# opens no dialog.
set -e
: "${WINEPREFIX:=${TMPDIR:-/tmp}/uflibs-wine-$(id -u)}"
: "${WINEDEBUG:=-all}"
WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
loader=${UF_WINE64:-/usr/lib/wine/wine64}
if [ ! -x "$loader" ]; then
  echo "wine64-run: no Wine loader at $loader (install Debian's wine64)" >&2
  exit 127
fi
exec "$loader" "$@"
