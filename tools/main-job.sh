#!/usr/bin/env bash
# The main job: build the three libraries and the report host, then run the
# demonstration against the freshly built libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
B=build/release
"$B/tools/ufhost" "$B/libsumlib.so" "$B/libmonlib.so" "$B/libfxlib.so"
