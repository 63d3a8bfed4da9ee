#!/usr/bin/env bash
# Builds a fuzz target with clang in build-fuzz and runs it on a copy of its
# seed corpus for a fixed time. Fails when the fuzzer finds an input that
# breaks a rule, crashes, leaks or hangs; the input is kept in build-fuzz/findings.
# Targets: program (the whole program under keys, the default) and card (the
# card reader under CSV bytes, seeded from examples/).
# --build-only builds both targets and runs neither; --no-build runs a target
# built before (the test command builds both, then runs them side by side).
# Usage: scripts/fuzz.sh [--target program|card] [--seconds N] [--keep-corpus DIR]
#                        [--build-only | --no-build]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
keep=""
target=program
build_step=build-and-run
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --keep-corpus) keep=$2; shift 2 ;;
    --target) target=$2; shift 2 ;;
    --build-only) build_step=build-only; shift ;;
    --no-build) build_step=run-only; shift ;;
    *) echo "usage: $0 [--target program|card] [--seconds N] [--keep-corpus DIR]" \
      "[--build-only | --no-build]" >&2; exit 2 ;;
  esac
done

build=build-fuzz
fuzz_target=korvant_fuzz
[[ $target == card ]] && fuzz_target=korvant_card_fuzz
if [[ $build_step != run-only ]]; then
  echo "== $build: configure and build the fuzz target"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DKORVANT_FUZZ=ON -DKORVANT_TESTS=OFF >/dev/null
  if [[ $build_step == build-only ]]; then
    ninja -C "$build" korvant_fuzz korvant_card_fuzz
    exit 0
  fi
  ninja -C "$build" "$fuzz_target"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$build/findings"
mkdir -p "$findings"

if [[ $target == card ]]; then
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
