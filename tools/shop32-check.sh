#!/usr/bin/env bash
# The win32 package as a shop runs it: the unpacked folder's ufhost.exe
# under Wine's 32-bit loader, emulated by qemu-i386, its child processes
# (each comparison's two sides, each load check) started through the
# kernel's binfmt_misc (tools/binfmt-i386.sh).  Called by the package stage
# with a Wine prefix of its own set up:
#   tools/shop32-check.sh PACKAGE_FOLDER OLD_SUMLIB WORK
# PACKAGE_FOLDER is the unpacked uflibs-<version>-win32, OLD_SUMLIB the
# 32-bit test variant of sumlib.dll whose amounts in words drop their
# commas (an old copy that differs), WORK an empty folder.
#   - compare: --compare of the old copy against the package's sumlib.dll
#     finds the difference and names the calls of the amount in words, and
#     only those;
#   - install: --install into a folder whose old sumlib.dll differs, the
#     differences accepted; the folder then holds the package's three DLLs
#     byte for byte and --installed names each the package's; --rollback
#     puts the old copy back;
#   - an install ended between two renames and repaired: its place is
#     marked below, for the test build that can end it there.
# Each process start there takes most of a minute: the scenarios run two
# at a time, each timed.
set -euo pipefail
cd "$(dirname "$0")/.."
D=$(realpath "$1")
old=$(realpath "$2")
W=$3
run=$PWD/cmake/toolchains/wine32-run.sh
mkdir -p "$W"
W=$(realpath "$W")

fail() {
  echo "shop32: $1" >&2
  exit 1
}

# ufhost STATUS OUTPUT ARGS...: the package's ufhost.exe, its exit status
# checked and its output (line ends aside) kept.
ufhost() {
  local want=$1 out=$2 status=0
  shift 2
  "$run" "$D/ufhost.exe" "$@" >"$out.raw" 2>&1 || status=$?
  tr -d '\r' <"$out.raw" >"$out"
  if [ "$status" != "$want" ]; then
    cat "$out" >&2
    fail "ufhost.exe $*: exit status $status, not $want"
  fi
}

expect() {
  grep -q -e "$2" "$1" || {
    cat "$1" >&2
    fail "$(basename "$1"): no line matching '$2'"
  }
}

same_files() {
  local name
  for name in sumlib.dll monlib.dll fxlib.dll; do
    cmp -s "$1/$name" "$2/$name" || fail "$3: $name is not $2's, byte for byte"
  done
}

compare() {
  local start=$SECONDS
  cmake -DHOST="$D/ufhost.exe" -DEMULATOR="$run" -DWORK="$W/compare" -DCOPY="$old" -DSTATUS=1 \
    "-DARGS=@COPY@;$D/sumlib.dll" \
    "-DEXPECT=NEW DIFFERS from OLD;"$'\n'"      OLD   [^"$'\n'"]*mil [a-z];"$'\n'"      NEW   [^"$'\n'"]*mil, " \
    "-DONLY=extenso;_extenso@20;CRUFLPROXY_ParaExtenso;CRWParaExtenso" -P tests/host/compare_check.cmake
  echo "--- shop32: --compare of the old sumlib.dll with the package's: the difference found and named," \
    "in $((SECONDS - start)) s"
}

install_and_rollback() {
  local start=$SECONDS app=$W/app name
  mkdir -p "$app/old"
  cp "$D/monlib.dll" "$D/fxlib.dll" "$app/"
  cp "$old" "$app/sumlib.dll"
  cp "$app"/*.dll "$app/old/"
  ufhost 0 "$W/install.txt" --install "$app" --accept-differences
  expect "$W/install.txt" "^Installed\."
  same_files "$app" "$D" "after --install"
  echo "--- shop32: --install, differences accepted: the folder holds the package's DLLs byte for byte," \
    "in $((SECONDS - start)) s"
  start=$SECONDS
  ufhost 0 "$W/installed.txt" --installed "$app"
  # "the package's", and ", kept in" the backup for an old copy that was the same.
  [ "$(grep -c "^    the package's\(, kept in uflibs-backup-[0-9-]*\)\?$" "$W/installed.txt")" = 3 ] || {
    cat "$W/installed.txt" >&2
    fail "--installed does not name each DLL the package's"
  }
  echo "--- shop32: --installed names each DLL the package's, in $((SECONDS - start)) s"

  # An install ended between two renames, and the repair the tool names,
  # go here once a test build can end an install there.

  start=$SECONDS
  ufhost 0 "$W/rollback.txt" --rollback "$app"
  expect "$W/rollback.txt" "^Restored uflibs-backup-"
  same_files "$app" "$app/old" "after --rollback"
  echo "--- shop32: --rollback puts the old DLLs back, in $((SECONDS - start)) s"
}

compare >"$W/compare.log" 2>&1 &
compare_job=$!
trap 'kill $compare_job 2>/dev/null || true' EXIT
install_and_rollback
if ! wait $compare_job; then
  cat "$W/compare.log" >&2
  fail "--compare of the old sumlib.dll with the package's did not report what it should"
fi
trap - EXIT
grep -e "^--- shop32" -e "calls made" "$W/compare.log" || true
