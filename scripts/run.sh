#!/usr/bin/env bash
# Builds korvant and runs it: scripts/run.sh [korvant options]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build korvant >/dev/null
exec build/korvant "$@"
