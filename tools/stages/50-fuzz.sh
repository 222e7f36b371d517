#!/usr/bin/env bash
# Fuzzing: every fuzz target built with clang's libFuzzer and its sanitizers
# (tools/fuzz-long.sh); the seed corpora and kept reproducers replayed; then
# each target run for a bounded time.  A crash, sanitizer report, leak or
# broken invariant fails the stage, and the input is kept under
# fuzz/regressions/<target>/.
#   UF_FUZZ_SECONDS  seconds per target (40)
#   preset fuzz (CMakePresets.json): build/fuzz
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/setup.sh clang libclang-rt-14-dev

bash tools/fuzz-long.sh --build
ctest --preset fuzz --timeout 300
bash tools/fuzz-long.sh -s "${UF_FUZZ_SECONDS:-40}"
