#!/usr/bin/env bash
# Memory safety, undefined behaviour, leaks and races.
#  1. The whole suite, the report host's tests and the fuzz targets' kept
#     inputs included, built with AddressSanitizer and
#     UndefinedBehaviorSanitizer (gcc, the compiler the libraries ship
#     with): every report is fatal, leak detection is on.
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

# configure DIR FLAGS [CMAKE-OPTION...]: C and C++ alike, since a C test
# program links an instrumented library.  Benchmarks are not built.
configure() {
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE= -DUF_WERROR=ON -DUF_BUILD_BENCH=OFF \
    "-DCMAKE_C_FLAGS=$2" "-DCMAKE_CXX_FLAGS=$2" "${@:3}" >/dev/null
}

echo "--- AddressSanitizer + UndefinedBehaviorSanitizer"
start=$SECONDS
configure "$asan" "$common -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all" \
  -DUF_BUILD_FUZZ=ON
cmake --build "$asan" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The installed-package check builds a consumer with the package's own
# flags, which cannot carry the sanitizer runtime; the native stage runs it.
ctest --test-dir "$asan" --output-on-failure -j "$jobs" --timeout 600 -E '^host_install_consumer$'
echo "--- AddressSanitizer + UndefinedBehaviorSanitizer passed in $((SECONDS - start)) s"

echo "--- ThreadSanitizer"
start=$SECONDS
configure "$tsan" "$common -fsanitize=thread" -DUF_BUILD_FUZZ=OFF
cmake --build "$tsan" -j "$jobs" --target stress_tests
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
# Without address randomisation: ThreadSanitizer's fixed shadow layout does
# not fit the wider mmap randomisation of newer kernels.
setarch "$(uname -m)" -R ctest --test-dir "$tsan" --output-on-failure -R '^stress' --timeout 600
echo "--- ThreadSanitizer passed in $((SECONDS - start)) s"
