#!/usr/bin/env bash
# Builds the fuzz target with clang in build-fuzz and runs it on a copy of the
# seed corpus for a fixed time. Fails when the fuzzer finds an input that
# breaks a rule, crashes, leaks or hangs; the input is kept in build-fuzz/findings.
# Usage: scripts/fuzz.sh [--seconds N] [--keep-corpus DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
keep=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --keep-corpus) keep=$2; shift 2 ;;
    *) echo "usage: $0 [--seconds N] [--keep-corpus DIR]" >&2; exit 2 ;;
  esac
done

build=build-fuzz
echo "== $build: configure and build the fuzz target"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKORVANT_FUZZ=ON -DKORVANT_TESTS=OFF >/dev/null
ninja -C "$build" korvant_fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp fuzz/corpus/* "$work/"
findings="$build/findings"
mkdir -p "$findings"

echo "== fuzzing the whole program for $seconds s"
# A run is one program from the logo to the end; ten seconds for one is a hang.
status=0
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/korvant_fuzz" -max_total_time="$seconds" -timeout=10 -max_len=512 -rss_limit_mb=4096 \
  -print_final_stats=1 -dict=fuzz/keys.dict -artifact_prefix="$findings/" "$work" || status=$?
if [[ -n "$keep" ]]; then
  mkdir -p "$keep"
  cp "$work"/* "$keep/"
fi
if [[ $status -ne 0 ]]; then
  echo "== fuzzing found a problem; the input is in $findings" >&2
  exit 1
fi
echo "== fuzzing found nothing in $seconds s"
