#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer, leak detection) and runs them, one at a time.
#
#   tools/fuzz-long.sh [-s SECONDS] [TARGET...]   run each TARGET (default: all)
#   tools/fuzz-long.sh --build                    only build them
#   tools/fuzz-long.sh --totals                   time, executions and findings
#                                                 so far, per target
#
# TARGET is a name such as totals or reports_sumlib (fuzz/CMakeLists.txt).
# Each run starts from its working corpus (BUILD/work/TARGET, kept between
# runs) and the seed corpus fuzz/corpus/TARGET.  A crash, sanitizer report,
# leak or broken invariant stops the run; the input that caused it is copied
# to fuzz/regressions/TARGET/, where the test command replays it from then on.
# Every run is logged to BUILD/runs.tsv.
# The build is preset fuzz's (CMakePresets.json), build/fuzz.
#   UF_JOBS  build jobs (2)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/fuzz
log=$build/runs.tsv

totals() {
  [ -f "$log" ] || { echo "no runs yet"; return; }
  printf "%-24s %8s %12s %5s %8s\n" target seconds executions runs findings
  awk -F'\t' '{ s[$2] += $3; e[$2] += $4; if ($5 != "ok") f[$2]++; n[$2]++ }
    END { for (t in s) printf "%-24s %8d %12d %5d %8d\n", t, s[t], e[t], n[t], f[t] }' "$log" | sort
}

seconds=60
build_only=0
targets=()
while (($#)); do
  case $1 in
    -s) seconds=$2; shift 2 ;;
    --build) build_only=1; shift ;;
    --totals) totals; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${UF_JOBS:-2}"
((build_only)) && exit 0
((seconds > 0)) || { echo "seconds must be positive" >&2; exit 2; }

if ((${#targets[@]} == 0)); then
  for bin in "$build"/fuzz/fuzz_*; do
    [ -x "$bin" ] && [ -f "$bin" ] && targets+=("${bin##*/fuzz_}")
  done
fi

export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
for t in "${targets[@]}"; do
  bin=$build/fuzz/fuzz_$t
  [ -x "$bin" ] || { echo "no fuzz target $t" >&2; exit 2; }
  work=$build/work/$t artifacts=$build/artifacts/$t
  rm -rf "$artifacts"
  mkdir -p "$work" "$artifacts"
  seeds=()
  [ -d "fuzz/corpus/$t" ] && seeds=("fuzz/corpus/$t")
  start=$SECONDS
  result=ok
  "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$work" "${seeds[@]}" >"$build/$t.log" 2>&1 || result=finding
  took=$((SECONDS - start))
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$t.log" | tail -1)
  printf '%s\t%s\t%s\t%s\t%s\n' "$(date -u +%FT%TZ)" "$t" "$took" "${execs:-0}" "$result" >>"$log"
  echo "fuzz $t: $took s, ${execs:-0} executions, $result"
  if [ "$result" != ok ]; then
    status=1
    grep -v -E '^#[0-9]+|^INFO:|^MS:|^base unit:|^0x' "$build/$t.log" | tail -60 >&2
    mkdir -p "fuzz/regressions/$t"
    for a in "$artifacts"/*; do
      [ -f "$a" ] && cp "$a" "fuzz/regressions/$t/" && echo "kept reproducer fuzz/regressions/$t/${a##*/}" >&2
    done
  fi
done
exit $status
