#!/usr/bin/env bash
# The win32 package as a shop runs it: the unpacked folder's ufhost.exe
# under Wine's 32-bit loader, emulated by qemu-i386, its child processes
# (each comparison's two sides, each load check) started through the
# kernel's binfmt_misc (tools/binfmt-i386.sh).  Called by the package stage
# with a Wine prefix of its own set up:
#   tools/shop32-check.sh PACKAGE_FOLDER OLD_SUMLIB FAULTS WORK
# PACKAGE_FOLDER is the unpacked uflibs-<version>-win32, OLD_SUMLIB the
# 32-bit test variant of sumlib.dll whose amounts in words drop their
# commas (an old copy that differs), FAULTS the install tests' build of
# ufhost.exe (ufhost_faults.exe, which no package holds), WORK an empty
# folder.  Under that loader a whole comparison runs for many minutes, so
# each one here is --quick: the probes of single cases and 50 scripts.
#   - compare: --compare of the old copy against the package's sumlib.dll
#     finds the difference and names the calls of the amount in words, and
#     only those;
#   - install: --install into a folder whose old sumlib.dll differs, the
#     differences accepted; the folder then holds the package's three DLLs
#     byte for byte and --installed names each the package's; --rollback
#     puts the old copy back;
#   - an install ended between its two renames of libraries (the folder
#     mixed), which --installed names with its repair, and that repair.
# Each process start there takes most of a minute: the scenarios run two
# at a time, each timed.
set -euo pipefail
cd "$(dirname "$0")/.."
D=$(realpath "$1")
old=$(realpath "$2")
faults=$(realpath "$3")
W=$4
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
    "-DARGS=@COPY@;$D/sumlib.dll;--quick" \
    "-DEXPECT=NEW DIFFERS from OLD;"$'\n'"      OLD   [^"$'\n'"]*mil [a-z];"$'\n'"      NEW   [^"$'\n'"]*mil, " \
    "-DONLY=extenso;_extenso@20;CRUFLPROXY_ParaExtenso;CRWParaExtenso" -P tests/host/compare_check.cmake
  echo "--- shop32: --compare of the old sumlib.dll with the package's: the difference found and named," \
    "in $((SECONDS - start)) s"
}

# An old folder: sumlib.dll that differs, monlib.dll with bytes after its
# end (it answers alike), so that an install replaces two DLLs.
old_folder() {
  mkdir -p "$1/old"
  cp "$D/monlib.dll" "$D/fxlib.dll" "$1/"
  printf 'an older copy' >>"$1/monlib.dll"
  cp "$old" "$1/sumlib.dll"
  cp "$1"/*.dll "$1/old/"
}

install_and_rollback() {
  local start=$SECONDS app=$W/app name
  old_folder "$app"
  ufhost 0 "$W/install.txt" --install "$app" --accept-differences --quick
  expect "$W/install.txt" "^Installed\."
  same_files "$app" "$D" "after --install"
  echo "--- shop32: --install, differences accepted: the folder holds the package's DLLs byte for byte," \
    "in $((SECONDS - start)) s"
  start=$SECONDS
  ufhost 0 "$W/installed.txt" --installed "$app"
  # "the package's", and ", kept in" the backup for an old copy that was the same.
  [ "$(grep -c "^    the package's\(, \(kept in\|installed by\) uflibs-backup-[0-9-]*\)*$" "$W/installed.txt")" = 3 ] || {
    cat "$W/installed.txt" >&2
    fail "--installed does not name each DLL the package's"
  }
  echo "--- shop32: --installed names each DLL the package's, in $((SECONDS - start)) s"

  start=$SECONDS
  ufhost 0 "$W/rollback.txt" --rollback "$app"
  expect "$W/rollback.txt" "^Restored uflibs-backup-"
  same_files "$app" "$app/old" "after --rollback"
  echo "--- shop32: --rollback puts the old DLLs back, in $((SECONDS - start)) s"
}

# The run ends at its fourth rename (the backup folder's, the journal's,
# the first DLL's, then the second's): sumlib.dll new, monlib.dll old.
cut_and_repair() {
  local start=$SECONDS app=$W/app-cut status=0 repair
  old_folder "$app"
  UFHOST_FAULT="end rename 4" "$run" "$faults" --install "$app" --package "$D" --accept-differences --quick \
    >"$W/cut.txt" 2>&1 || status=$?
  [ "$status" = 70 ] || fail "the test build did not end the install at its fourth rename (status $status)"
  cmp -s "$app/sumlib.dll" "$D/sumlib.dll" && cmp -s "$app/monlib.dll" "$app/old/monlib.dll" ||
    fail "the install ended between its renames did not leave sumlib.dll new and monlib.dll old"
  ufhost 3 "$W/cut-installed.txt" --installed "$app"
  repair=$(grep -A1 "^A RUN OF UFHOST WAS INTERRUPTED" "$W/cut-installed.txt" | sed -n '2s/^  ufhost //p')
  [ -n "$repair" ] || fail "--installed names no repair of the interrupted install"
  # shellcheck disable=SC2086 # the command as printed, one word an argument
  ufhost 0 "$W/cut-repair.txt" $repair
  same_files "$app" "$app/old" "after the repair"
  echo "--- shop32: an install ended between two renames, --installed naming it (exit 3) and its repair," \
    "$repair, putting the old DLLs back: in $((SECONDS - start)) s"
}

compare >"$W/compare.log" 2>&1 &
compare_job=$!
cut_and_repair >"$W/cut.log" 2>&1 &
cut_job=$!
trap 'kill $compare_job $cut_job 2>/dev/null || true' EXIT
install_and_rollback
if ! wait $compare_job; then
  cat "$W/compare.log" >&2
  fail "--compare of the old sumlib.dll with the package's did not report what it should"
fi
if ! wait $cut_job; then
  cat "$W/cut.log" >&2
  fail "the install ended between two renames was not repaired as --installed said"
fi
trap - EXIT
grep -e "^--- shop32" -e "calls made" "$W/compare.log" "$W/cut.log" || true
