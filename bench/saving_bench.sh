#!/usr/bin/env bash
# Builds korvant in Release in build-bench and measures what keeping the race
# while it is typed costs; replaces the "Saving while typing" section of
# bench/RESULTS.md (everything else there is kept).
# Usage: bench/saving_bench.sh [--runs N] [--rounds N]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANT_BENCH=ON \
  -DKORVANT_TESTS=OFF >/dev/null
ninja -C build-bench korvant korvant_saving_bench >/dev/null
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
git diff --quiet HEAD -- src 2>/dev/null || commit="$commit (with local changes in src)"
section=$(mktemp)
trap 'rm -f "$section"' EXIT
build-bench/korvant_saving_bench --korvant build-bench/korvant --commit "$commit" "$@" >"$section"
cat "$section"

# The old section goes, from its heading to the next heading of its level.
results=bench/RESULTS.md
kept=$(awk '/^## Saving while typing$/ {skip = 1; next} /^## / {skip = 0} !skip' "$results")
printf '%s\n\n%s' "$kept" "$(cat "$section")" >"$results"
echo >>"$results"
