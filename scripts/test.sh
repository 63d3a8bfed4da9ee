#!/usr/bin/env bash
# Builds and runs every test: unit and end-to-end tests on the normal build,
# then the same under AddressSanitizer and UndefinedBehaviorSanitizer, with
# the fuzz targets running beside the second.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test

jobs=$(nproc 2>/dev/null || echo 2)

# The format check: clang-format's major version is pinned, since another
# version formats the same file differently. Files are found without git, so a
# tarball of the sources checks the same way.
clang_format_major=14
echo "== format: every C++ file as .clang-format has it (clang-format $clang_format_major)"
clang_format=$(command -v "clang-format-$clang_format_major" || command -v clang-format || true)
if [[ -z "$clang_format" ]] ||
  ! "$clang_format" --version | grep -qE "version $clang_format_major\."; then
  echo "test: clang-format $clang_format_major is needed for the format check" >&2
  exit 1
fi
find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 -P "$jobs" -n 16 "$clang_format" --dry-run --Werror

run_suite() {  # run_suite BUILD_DIR CMAKE_ARGS...
  local dir=$1
  shift
  echo "== $dir: configure and build"
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  ninja -C "$dir"
  echo "== $dir: tests"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs"
}

# The fuzz targets run side by side in the background while the sanitizer
# build and its tests run: the whole program on the headless console under
# keys the fuzzer makes up, for one minute (a longer run: scripts/fuzz.sh
# --seconds 1800), and the other targets briefly. Each run's output is shown
# when it has ended; a failure anywhere stops the runs still going.
fuzz_runs=("program 60" "card 25" "cli 15" "store 20")
fuzz_pids=()
fuzz_logs=$(mktemp -d)
stop_fuzzing() {
  for pid in "${fuzz_pids[@]}"; do
    command -v pkill >/dev/null && pkill -TERM -P "$pid" 2>/dev/null
    kill -TERM "$pid" 2>/dev/null || true
  done
  rm -rf "$fuzz_logs"
}
trap stop_fuzzing EXIT
start_fuzzing() {
  scripts/fuzz.sh --build-only
  for run in "${fuzz_runs[@]}"; do
    read -r target seconds <<<"$run"
    scripts/fuzz.sh --no-build --target "$target" --seconds "$seconds" >"$fuzz_logs/$target" 2>&1 &
    fuzz_pids+=($!)
  done
}
finish_fuzzing() {
  local status=0 k target
  for k in "${!fuzz_runs[@]}"; do
    read -r target _ <<<"${fuzz_runs[$k]}"
    wait "${fuzz_pids[$k]}" || status=1
    cat "$fuzz_logs/$target"
  done
  fuzz_pids=()
  return $status
}

# The normal build with GCC, the sanitizer build with clang: both must build
# without a warning.
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANT_WERROR=ON
echo "== manual page: lint, and every command and option of korvant --help" && scripts/check_docs.sh
start_fuzzing
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKORVANT_SANITIZE=ON -DKORVANT_WERROR=ON \
  -DCMAKE_CXX_COMPILER=clang++
echo "== the fuzz runs started before the sanitizer build"
finish_fuzzing

echo "== all tests passed"
