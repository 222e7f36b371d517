#!/usr/bin/env bash
# Memory safety, undefined behaviour, leaks and races.
#  1. The whole suite, the report host's tests and the fuzz targets' kept
#     inputs included, built with AddressSanitizer and
#     UndefinedBehaviorSanitizer (gcc, the compiler the libraries ship
#     with): every report is fatal, leak detection is on.
#  2. The concurrency tests built with ThreadSanitizer.
# Any report fails the stage.
#   presets asan and tsan (CMakePresets.json): build/asan, build/tsan
#   UF_JOBS  parallel jobs (default 2)
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/setup.sh
jobs=${UF_JOBS:-2}

echo "--- AddressSanitizer + UndefinedBehaviorSanitizer"
start=$SECONDS
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# The installed-package check builds a consumer with the package's own
# flags, which cannot carry the sanitizer runtime; the native stage runs it
# (the test preset leaves it out).
ctest --preset asan -j "$jobs" --timeout 600
echo "--- AddressSanitizer + UndefinedBehaviorSanitizer passed in $((SECONDS - start)) s"

echo "--- ThreadSanitizer"
start=$SECONDS
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
# Without address randomisation: ThreadSanitizer's fixed shadow layout does
# not fit the wider mmap randomisation of newer kernels.
setarch "$(uname -m)" -R ctest --preset tsan --timeout 600
echo "--- ThreadSanitizer passed in $((SECONDS - start)) s"
