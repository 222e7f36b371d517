# Sourced by the stages that run Windows programs under Wine: a throw-away
# Wine prefix for this shell (WINEPREFIX), removed with its server when the
# shell exits, so no run sees another's registry or leaves one behind.
export WINEPREFIX
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/uflibs-wine.XXXXXX")
uf_wine_cleanup() {
  WINEPREFIX=$WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap uf_wine_cleanup EXIT
