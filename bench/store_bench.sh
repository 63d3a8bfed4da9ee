#!/usr/bin/env bash
# Builds korvant and korvant_store_bench in Release in build-bench and measures
# the saved races at scale: `korvant list` on a store of 100,000 races (time and
# peak memory), reading every race, and the time of one save. Prints the table
# and puts it in bench/RESULTS.md under its own heading, keeping the rest.
# Usage: bench/store_bench.sh [--races N] [--saves N] [--runs N] [--folder DIR]
# (the store is made in a new folder under /var/tmp unless --folder is given).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANT_BENCH=ON \
  -DKORVANT_TESTS=OFF >/dev/null
ninja -C build-bench korvant korvant_store_bench >/dev/null

heading="## Saved races (bench/store_bench.sh)"
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
git diff --quiet HEAD -- src bench 2>/dev/null || commit="$commit (with local changes)"
folder=/var/tmp
args=("$@")
for ((k = 0; k + 1 < ${#args[@]}; k++)); do
  [[ ${args[k]} == --folder ]] && folder=${args[k + 1]}
done
folder_fs() { df -T "$1" | awk 'NR == 2 { print $2 }'; }
table=$(build-bench/korvant_store_bench --korvant build-bench/korvant "$@")
section=$(printf '%s\n\n- date: %s\n- commit: %s\n- file system of the store: %s\n\n%s\n' \
  "$heading" "$(date -u '+%Y-%m-%d %H:%M UTC')" "$commit" "$(folder_fs "$folder")" "$table")
printf '%s\n' "$section"

. bench/results_section.sh
put_section "$heading" "$section"
