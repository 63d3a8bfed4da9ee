#!/usr/bin/env bash
# Builds korvant in Release in build-bench and measures it beside dialog --form:
# start-up, bytes to the terminal per key, CPU while waiting, peak memory and the
# engine's time per key. Prints the tables and writes them to bench/RESULTS.md.
# Usage: scripts/bench.sh [korvant_bench options, e.g. --rounds 3 --step-log FILE]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build

# dialog is what korvant is measured against; only the benchmark needs it.
if ! command -v dialog >/dev/null 2>&1; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "bench: dialog is missing. Run as root: apt-get update && apt-get install -y dialog" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends dialog
fi

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANT_BENCH=ON \
  -DKORVANT_TESTS=OFF >/dev/null
ninja -C build-bench korvant korvant_bench >/dev/null
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
git diff --quiet HEAD -- src 2>/dev/null || commit="$commit (with local changes in src)"
report=$(mktemp)
trap 'rm -f "$report"' EXIT
build-bench/korvant_bench --korvant build-bench/korvant --dialog "$(command -v dialog)" \
  --out "$report" --commit "$commit" "$@"

# The report is the head of bench/RESULTS.md; the other benchmarks' sections
# after it are kept as they are.
results=bench/RESULTS.md
kept=$(awk '/^## (Round [0-9]+|What one step sends)/ {skip = 1; next}
  /^## / {skip = 0; other = 1} other && !skip' "$results" 2>/dev/null || true)
{
  cat "$report"
  if [[ -n "$kept" ]]; then printf '\n%s\n' "$kept"; fi
} >"$results.new"
mv "$results.new" "$results"
