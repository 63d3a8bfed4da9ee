#!/usr/bin/env bash
# Builds the study benchmark in Release in build-bench and runs it: the fit of
# 100,000 synthetic races beside R's survival::clogit on the same data, the
# whole study's time and peak memory. Writes its section of bench/RESULTS.md.
# Usage: scripts/bench_study.sh [korvant_study_bench options, e.g. --races 20000]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build

# R and its survival package are what the fit is measured against; only this
# benchmark needs them.
r_packages=(r-base-core r-cran-survival)
missing=()
for package in "${r_packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == *"install ok installed"* ]] || missing+=("$package")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "bench: R is missing. Run: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANT_BENCH=ON \
  -DKORVANT_TESTS=OFF >/dev/null
ninja -C build-bench korvant_study_bench >/dev/null
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
git diff --quiet HEAD -- src 2>/dev/null || commit="$commit (with local changes in src)"
exec build-bench/korvant_study_bench --work build-bench --out bench/RESULTS.md \
  --commit "$commit" "$@"
