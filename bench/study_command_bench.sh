#!/usr/bin/env bash
# Builds korvant and korvant_study_command_bench in Release in build-bench and
# times `korvant study` on a store of 100,000 synthetic races with results
# (time and peak memory, JSON and text). Prints the table and puts it in
# bench/RESULTS.md under its own heading, keeping the rest.
# Usage: bench/study_command_bench.sh [--races N] [--runs N] [--seed S] [--folder DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANT_BENCH=ON \
  -DKORVANT_TESTS=OFF >/dev/null
ninja -C build-bench korvant korvant_study_command_bench >/dev/null

heading="## The study command on a store (bench/study_command_bench.sh)"
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
git diff --quiet HEAD -- src bench 2>/dev/null || commit="$commit (with local changes)"
table=$(build-bench/korvant_study_command_bench --korvant build-bench/korvant "$@")
section=$(printf '%s\n\n- date: %s\n- commit: %s\n- machine: %s, %s CPUs\n\n%s\n' \
  "$heading" "$(date -u '+%Y-%m-%d %H:%M UTC')" "$commit" \
  "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')" "$(nproc)" "$table")
printf '%s\n' "$section"

. bench/results_section.sh
put_section "$heading" "$section"
