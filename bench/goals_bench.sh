#!/usr/bin/env bash
# The four figures korvant is held to, side by side in one run: import beside
# sqlite3's .import, rank beside Miller, list --all on 100,000 races (time and
# peak memory) and the start-up beside dialog --form, each the median of RUNS
# rounds with the programs alternating. Prints the section and puts it in
# bench/RESULTS.md under "## Goals (bench/goals_bench.sh)", keeping the rest.
# Usage: bench/goals_bench.sh [--runs N] [--no-write]
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
write=yes
while [[ $# -gt 0 ]]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --no-write) write=no; shift ;;
    *) echo "usage: $0 [--runs N] [--no-write]" >&2; exit 2 ;;
  esac
done
scripts/deps.sh bench

commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
git diff --quiet HEAD -- src bench 2>/dev/null || commit="$commit (with local changes)"
echo "== build-bench: korvant and korvant_startup_bench in Release at $commit" >&2
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANT_BENCH=ON \
  -DKORVANT_TESTS=OFF >/dev/null
ninja -C build-bench -j6 korvant korvant_startup_bench >/dev/null

work=$(mktemp -d /var/tmp/korvant-goals-XXXXXX)
trap 'rm -rf "$work"' EXIT
echo "== cards of 10,000 and 100,000 races (bench/make_card.py, seed 1991)" >&2
bench/make_card.py 10000 >"$work/card10k.csv"
bench/make_card.py 100000 >"$work/card100k.csv"

section=$(python3 bench/goals_runs.py "$PWD/build-bench/korvant" \
  "$PWD/build-bench/korvant_startup_bench" "$(command -v dialog)" "$work" "$runs" "$commit")
printf '%s\n' "$section"
if [[ $write == yes ]]; then
  . bench/results_section.sh
  put_section "## Goals (bench/goals_bench.sh)" "$section"
  echo "== written to bench/RESULTS.md" >&2
fi
