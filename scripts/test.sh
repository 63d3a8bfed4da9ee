#!/usr/bin/env bash
# Builds and runs every test: unit and end-to-end tests on the normal build,
# then the same under AddressSanitizer and UndefinedBehaviorSanitizer.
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
  xargs -0 "$clang_format" --dry-run --Werror

run_suite() {  # run_suite BUILD_DIR CMAKE_ARGS...
  local dir=$1
  shift
  echo "== $dir: configure and build"
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  ninja -C "$dir"
  echo "== $dir: tests"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs"
}

# The normal build with GCC, the sanitizer build with clang: both must build
# without a warning.
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANT_WERROR=ON
echo "== manual page: lint, and every command and option of korvant --help" && scripts/check_docs.sh
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKORVANT_SANITIZE=ON -DKORVANT_WERROR=ON \
  -DCMAKE_CXX_COMPILER=clang++

# The fuzz target: the whole program on the headless console under keys the
# fuzzer makes up, for one minute (a longer run: scripts/fuzz.sh --seconds 1800).
scripts/fuzz.sh --seconds 60
# The other fuzz targets, briefly.
scripts/fuzz.sh --target card --seconds 25
scripts/fuzz.sh --target cli --seconds 15

echo "== all tests passed"
