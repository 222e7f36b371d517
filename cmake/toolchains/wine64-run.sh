#!/bin/sh
# Runs a 64-bit Windows program under Wine's 64-bit loader, called directly.
# The prefix and its settings: wine-env.sh.
set -e
. "$(dirname "$0")/wine-env.sh"
loader=${UF_WINE64:-/usr/lib/wine/wine64}
if [ ! -x "$loader" ]; then
  echo "wine64-run: no Wine loader at $loader (install Debian's wine64)" >&2
  exit 127
fi
exec "$loader" "$@"
