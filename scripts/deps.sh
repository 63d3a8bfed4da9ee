#!/usr/bin/env bash
# Makes sure the packages KORVANT needs are installed.
# Usage: deps.sh build|test|package|bench
# As root it installs what is missing with apt-get; otherwise it prints the
# exact command to run and fails.
set -euo pipefail

# What the program links with: the terminal, the store, the command line, the
# card reader, JSON output and the study's linear algebra.
build_packages=(g++ cmake ninja-build pkg-config libncurses-dev libsqlite3-dev libcli11-dev
  libcsv-dev nlohmann-json3-dev libeigen3-dev)
# What the test command runs besides: GoogleTest, tmux for the end-to-end tests,
# clang and its runtime for the fuzz targets, llvm's symbolizer for readable
# stacks, clang-format for the format check (it finds the files without git),
# mandoc for the man page, dpkg-dev to read back the package's changelog, zsh
# to try the zsh completion in.
test_packages=("${build_packages[@]}" libgtest-dev tmux clang libclang-rt-dev llvm clang-format
  mandoc dpkg-dev zsh)

# What the Debian package is built and tried with: dpkg-shlibdeps and
# dpkg-buildflags, fakeroot for cpack, lintian, and debootstrap for the clean
# root the package test installs it in.
package_packages=("${build_packages[@]}" dpkg-dev fakeroot lintian debootstrap)
# What the benchmarks compare with: Miller and sqlite3 beside the card
# commands, dialog beside the start-up, GNU time for peak memory; git names
# the commit measured.
bench_packages=("${build_packages[@]}" miller sqlite3 dialog time python3 git)

case "${1:-build}" in
  build) wanted=("${build_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  package) wanted=("${package_packages[@]}") ;;
  bench) wanted=("${bench_packages[@]}") ;;
  *) echo "usage: $0 build|test|package|bench" >&2; exit 2 ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "deps: not a Debian-like system; make sure these are installed: ${wanted[*]}" >&2
  exit 0
fi

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == *"install ok installed"* ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "deps: missing packages. Run as root:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  if command -v sudo >/dev/null 2>&1; then
    echo "or with sudo:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  fi
  exit 1
fi
echo "deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
