#!/usr/bin/env bash
# Every test: runs each stage of tools/stages/ in order and stops at the
# first that fails.  A stage is a script that sets up what it needs.
#   tools/test-all.sh [STAGE-PATTERN]   e.g. "10-*" for one stage
set -euo pipefail
cd "$(dirname "$0")/.."
pattern="${1:-*}"
bash tools/setup.sh
start_all=$SECONDS
for stage in tools/stages/$pattern.sh; do
  name=$(basename "$stage" .sh)
  echo "=== stage $name"
  start=$SECONDS
  bash "$stage"
  echo "=== stage $name passed in $((SECONDS - start)) s"
done
echo "=== all stages passed in $((SECONDS - start_all)) s"
