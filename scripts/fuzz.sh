#!/usr/bin/env bash
# Builds a fuzz target with clang in build-fuzz and runs it on a copy of its
# seeds for a fixed time. Fails when the fuzzer finds an input that breaks a
# rule, crashes, leaks, hangs or takes too much memory; the input is kept in
# build-fuzz/findings/TARGET-*.
#
# Targets (fuzz/ and the README tell what each holds to):
#   program  the whole program under keys (the default)
#   card     the card reader and writer under CSV bytes, seeded from examples/ and fuzz/cards/
#   cli      the command line, parsed and run on a store of its own
#   store    the saved races under a sequence of steps, with faults between them
#
# A run longer than two minutes takes inputs up to the target's long size
# (a card up to 4 MiB, so that a record without a bound is found), and with
# --keep-going goes on after a finding until the time is up, keeping them all.
# --build-only builds every target and runs none; --no-build runs a target
# built before (the test command builds them all, then runs them side by side).
# Usage: scripts/fuzz.sh [--target NAME] [--seconds N] [--keep-going] [--keep-corpus DIR]
#                        [--build-only | --no-build]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=60
keep=""
target=program
keep_going=0
build_step=build-and-run
usage="usage: $0 [--target program|card|cli|store] [--seconds N] [--keep-going] [--keep-corpus DIR]"
usage+=" [--build-only | --no-build]"
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --keep-corpus) keep=$2; shift 2 ;;
    --target) target=$2; shift 2 ;;
    --keep-going) keep_going=1; shift ;;
    --build-only) build_step=build-only; shift ;;
    --no-build) build_step=run-only; shift ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
long=0
[[ $seconds -gt 120 ]] && long=1

# Per target: its binary, dictionary, largest input (short and long runs),
# memory limit in MB, and the seeds put in $work. An input that runs longer
# than $hang seconds is a hang (for the program: one run from logo to end).
hang=10
case "$target" in
  program)
    binary=korvant_fuzz dict=fuzz/keys.dict max_len=512 long_len=512 rss=4096 asan=""
    seed() { cp fuzz/corpus/* "$work/"; }
    ;;
  card)
    # Reading a card holds itself to 16 MiB of heap (the target checks that);
    # the limit here is that and what the sanitizers and the fuzzer take, with
    # the sanitizer's store of freed memory made small to keep it near.
    binary=korvant_card_fuzz dict=fuzz/card.dict max_len=4096 long_len=$((4 << 20)) rss=512
    asan=:quarantine_size_mb=16
    seed() {
      # A card seed's first byte sets the size of the blocks the rest arrives in.
      for card in examples/*.csv fuzz/cards/*.csv; do
        { printf '\x07'; cat "$card"; } >"$work/$(basename "$card")"
      done
      [[ $long -eq 1 ]] || return 0
      # Long runs also start from records of some MiB: a row of commas, a
      # quoted field, and many rows of one race.
      local header
      header=$(head -n 1 examples/card.csv)
      { printf '\x40%s\n' "$header"; head -c $((3 << 20)) /dev/zero | tr '\0' ','; } >"$work/long_commas"
      { printf '\x40%s\n06/14/91,Santa Anita Park,1,"' "$header"; head -c $((2 << 20)) /dev/zero |
        tr '\0' 'x'; printf '",1,2,3,4,5,6,7,8\n'; } >"$work/long_field"
      { printf '\x40%s\n' "$header"; for _ in $(seq 20000); do
        printf '06/14/91,Santa Anita Park,1,Blue Shoe,1,2,3,4,5,6,7,8\n'; done; } >"$work/long_rows"
    }
    ;;
  cli)
    binary=korvant_cli_fuzz dict=fuzz/cli.dict max_len=512 long_len=2048 rss=2048 asan=""
    seed() {
      # One input a line of fuzz/cli_seeds.txt: commands one a line, arguments ended by NUL.
      local n=0 line
      while IFS= read -r line; do
        [[ -z $line || $line == \#* ]] && continue
        n=$((n + 1))
        printf '%s' "$line" | sed 's/ | /\n/g' | tr ' ' '\0' >"$work/seed$n"
      done <fuzz/cli_seeds.txt
    }
    ;;
  store)
    # An input is up to eight steps, each checked by an export and an import.
    binary=korvant_store_fuzz dict="" max_len=256 long_len=1024 rss=2048 asan="" hang=30
    seed() {
      # The bytes of each line of fuzz/store_seeds.txt are one input.
      local n=0 line
      while IFS= read -r line; do
        [[ -z $line || $line == \#* ]] && continue
        n=$((n + 1))
        printf '%s' "$line" >"$work/seed$n"
      done <fuzz/store_seeds.txt
    }
    ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
[[ $long -eq 1 ]] && max_len=$long_len
# The cli and store targets make their stores in a temporary folder: one in
# memory spares the disk the flushes of every save.
[[ -d /dev/shm && -w /dev/shm ]] && export TMPDIR=/dev/shm

build=build-fuzz
if [[ $build_step != run-only ]]; then
  what="the fuzz target $target"
  [[ $build_step == build-only ]] && what="every fuzz target"
  echo "== $build: configure and build $what"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DKORVANT_FUZZ=ON -DKORVANT_TESTS=OFF >/dev/null
  if [[ $build_step == build-only ]]; then
    ninja -C "$build" korvant_fuzz korvant_card_fuzz korvant_cli_fuzz korvant_store_fuzz
    exit 0
  fi
  ninja -C "$build" "$binary"
fi
findings="$root/$build/findings"
mkdir -p "$findings"
seed

# Paths are absolute: a target may change its current folder.
flags=(-max_total_time="$seconds" -timeout="$hang" -max_len="$max_len" -rss_limit_mb="$rss"
  -print_final_stats=1 -artifact_prefix="$findings/$target-")
[[ -n $dict ]] && flags+=(-dict="$root/$dict")
[[ $keep_going -eq 1 ]] && flags+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
before=$(find "$findings" -name "$target-*" | wc -l)
echo "== fuzzing $target for $seconds s (inputs up to $max_len bytes)"
status=0
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1$asan \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$root/$build/$binary" "${flags[@]}" "$work" || status=$?
if [[ -n "$keep" ]]; then
  mkdir -p "$keep"
  cp "$work"/* "$keep/"
fi
after=$(find "$findings" -name "$target-*" | wc -l)
if [[ $status -ne 0 || $after -ne $before ]]; then
  echo "== fuzzing $target found a problem; the input is in $findings ($((after - before)) new)" >&2
  exit 1
fi
echo "== fuzzing $target found nothing in $seconds s"
