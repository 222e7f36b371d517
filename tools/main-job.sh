#!/usr/bin/env bash
# The main job: on a fresh machine, install what the build needs, build the
# three libraries and the report host, and print the example invoice
# (examples/invoice.ufs) through the host as a report would print it,
# checked against examples/invoice.expected.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
B=build/release
echo
"$B/tools/ufhost" -f examples/invoice.ufs "$B/libsumlib.so" "$B/libmonlib.so" "$B/libfxlib.so" \
  | tee "$B/invoice.txt"
echo
if cmp -s "$B/invoice.txt" examples/invoice.expected; then
  echo "main job: the invoice matches examples/invoice.expected"
else
  diff -u examples/invoice.expected "$B/invoice.txt" || true
  echo "main job: the invoice differs from examples/invoice.expected" >&2
  exit 1
fi
