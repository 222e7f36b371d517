#!/usr/bin/env bash
# Fuzzing: every fuzz target built with clang's libFuzzer and its sanitizers
# (tools/fuzz-long.sh); the seed corpora and kept reproducers replayed; then
# each target run for a bounded time.  A crash, sanitizer report, leak or
# broken invariant fails the stage, and the input is kept under
# fuzz/regressions/<target>/.
#   UF_FUZZ_SECONDS  seconds per target (40)
#   UF_FUZZ_BUILD    build directory (build/fuzz)
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/setup.sh clang libclang-rt-14-dev
export UF_FUZZ_BUILD=${UF_FUZZ_BUILD:-build/fuzz}

bash tools/fuzz-long.sh --build
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$UF_FUZZ_BUILD" --output-on-failure -R '^fuzz_replay_' --timeout 300
bash tools/fuzz-long.sh -s "${UF_FUZZ_SECONDS:-40}"
