#!/usr/bin/env bash
# Builds korvant and runs it: scripts/run.sh [korvant options]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
# The build is quiet when it works and shows everything when it fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo && ninja -C build korvant; } \
  >"$log" 2>&1; then
  cat "$log" >&2
  echo "run: the build failed" >&2
  exit 1
fi
rm -f "$log"
trap - EXIT
exec build/korvant "$@"
