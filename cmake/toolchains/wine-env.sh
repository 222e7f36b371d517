# Sourced by wine64-run.sh and wine32-run.sh: the prefix and settings both
# loaders run in.  WINEPREFIX defaults to a prefix of this user's under
# $TMPDIR, made on the first run; stages that want a throw-away prefix set
# their own.  Mono and Gecko are disabled so a first run installs nothing
# and opens no dialog.
: "${WINEPREFIX:=${TMPDIR:-/tmp}/uflibs-wine-$(id -u)}"
: "${WINEDEBUG:=-all}"
WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
