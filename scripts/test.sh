#!/usr/bin/env bash
# Builds and runs every test: unit and end-to-end tests on the normal build,
# then the same under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test

jobs=$(nproc 2>/dev/null || echo 2)

echo "== format: every C++ file as .clang-format has it"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

run_suite() {  # run_suite BUILD_DIR CMAKE_ARGS...
  local dir=$1
  shift
  echo "== $dir: configure and build"
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  ninja -C "$dir"
  echo "== $dir: tests"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs"
}

run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKORVANT_SANITIZE=ON

# The fuzz target: the whole program on the headless console under keys the
# fuzzer makes up, for one minute (a longer run: scripts/fuzz.sh --seconds 1800).
scripts/fuzz.sh --seconds 60
# The card reader's fuzz target, briefly.
scripts/fuzz.sh --target card --seconds 25

echo "== all tests passed"
