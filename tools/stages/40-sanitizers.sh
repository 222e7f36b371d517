#!/usr/bin/env bash
# Memory safety, undefined behaviour, leaks and races.
#  1. The whole suite, the fuzz targets' kept inputs included, built with
#     AddressSanitizer and UndefinedBehaviorSanitizer (gcc, the compiler the
#     libraries ship with): every report is fatal, leak detection is on.
#  2. The concurrency tests built with ThreadSanitizer.
# Any report fails the stage.
#   UF_ASAN_BUILD, UF_TSAN_BUILD  build directories (build/asan, build/tsan)
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/setup.sh

asan=${UF_ASAN_BUILD:-build/asan}
tsan=${UF_TSAN_BUILD:-build/tsan}
jobs=${UF_JOBS:-2}
common="-O1 -g -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS"

# Only what the tests need: no benchmarks, no tools.
configure() {
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE= -DUF_WERROR=ON \
    -DUF_BUILD_BENCH=OFF -DUF_BUILD_TOOLS=OFF "${@:2}" >/dev/null
}

echo "--- AddressSanitizer + UndefinedBehaviorSanitizer"
start=$SECONDS
configure "$asan" -DUF_BUILD_FUZZ=ON \
  "-DCMAKE_CXX_FLAGS=$common -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all"
cmake --build "$asan" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir "$asan" --output-on-failure -j "$jobs" --timeout 600
echo "--- AddressSanitizer + UndefinedBehaviorSanitizer passed in $((SECONDS - start)) s"

echo "--- ThreadSanitizer"
start=$SECONDS
configure "$tsan" -DUF_BUILD_FUZZ=OFF "-DCMAKE_CXX_FLAGS=$common -fsanitize=thread"
cmake --build "$tsan" -j "$jobs" --target stress_tests
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
ctest --test-dir "$tsan" --output-on-failure -R '^stress' --timeout 600
echo "--- ThreadSanitizer passed in $((SECONDS - start)) s"
