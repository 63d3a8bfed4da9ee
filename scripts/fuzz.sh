#!/usr/bin/env bash
# Builds a fuzz target with clang in build-fuzz and runs it on a copy of its
# seed corpus for a fixed time. Fails when the fuzzer finds an input that
# breaks a rule, crashes, leaks or hangs; the input is kept in build-fuzz/findings.
# Targets: program (the whole program under keys, the default) and card (the
# card reader under CSV bytes, seeded from examples/).
# Usage: scripts/fuzz.sh [--target program|card] [--seconds N] [--keep-corpus DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
keep=""
target=program
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --keep-corpus) keep=$2; shift 2 ;;
    --target) target=$2; shift 2 ;;
    *) echo "usage: $0 [--target program|card] [--seconds N] [--keep-corpus DIR]" >&2; exit 2 ;;
  esac
done

build=build-fuzz
echo "== $build: configure and build the fuzz target"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKORVANT_FUZZ=ON -DKORVANT_TESTS=OFF >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$build/findings"
mkdir -p "$findings"

if [[ $target == card ]]; then
  ninja -C "$build" korvant_card_fuzz
  # A card seed's first byte sets the size of the blocks the rest arrives in.
  for card in examples/*.csv; do
    { printf '\x07'; cat "$card"; } >"$work/$(basename "$card")"
  done
  echo "== fuzzing the card reader for $seconds s"
  status=0
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/korvant_card_fuzz" -max_total_time="$seconds" -timeout=10 -max_len=4096 \
    -rss_limit_mb=4096 -print_final_stats=1 -dict=fuzz/card.dict -artifact_prefix="$findings/card-" \
    "$work" || status=$?
  if [[ $status -ne 0 ]]; then
    echo "== fuzzing found a problem; the input is in $findings" >&2
    exit 1
  fi
  echo "== fuzzing the card reader found nothing in $seconds s"
  exit 0
fi
ninja -C "$build" korvant_fuzz
cp fuzz/corpus/* "$work/"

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
