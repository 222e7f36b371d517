#!/usr/bin/env bash
# Native build with warnings as errors; the whole suite; the benchmarks
# built (not run: timings belong to bench runs, not to tests).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset ci >/dev/null
cmake --build --preset ci
# Two at a time: the comparison and install tests wait on child processes.
ctest --preset ci --timeout 600 -j2
