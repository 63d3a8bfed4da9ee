#!/usr/bin/env bash
# Raises the version: CHANGELOG.md's Unreleased changes become the entry of
# VERSION dated DATE (today, UTC, by default), and the project() line of
# CMakeLists.txt takes VERSION, in one step, so that the two never disagree.
# A new, empty Unreleased section stays on top for the changes that follow.
# Usage: raise_version.sh VERSION [YYYY-MM-DD]
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "raise_version: $*" >&2; exit 1; }
(($# == 1 || $# == 2)) || { echo "usage: $0 VERSION [YYYY-MM-DD]" >&2; exit 2; }
version=$1
day=${2:-$(date -u +%Y-%m-%d)}
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "'$version' is not a version (MAJOR.MINOR.PATCH)"
[[ $day =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] && date -u -d "$day" >/dev/null 2>&1 ||
  fail "'$day' is not a date (YYYY-MM-DD)"

current=$(sed -nE 's/^project\(korvant VERSION ([0-9.]+) .*/\1/p' CMakeLists.txt)
[[ -n $current ]] || fail "CMakeLists.txt has no 'project(korvant VERSION ...)' line"
newest=$(printf '%s\n%s\n' "$current" "$version" | sort -V | tail -n 1)
[[ $version != "$current" && $newest == "$version" ]] ||
  fail "$version is not above the current version $current"

grep -qx '## \[Unreleased\]' CHANGELOG.md || fail "CHANGELOG.md has no '## [Unreleased]' section"
# The Unreleased section must say what the release holds.
awk '/^## \[Unreleased\]$/ { inside = 1; next } inside && /^## / { exit } inside && /^- / { found = 1 }
     END { exit !found }' CHANGELOG.md || fail "the Unreleased section lists no changes"

changelog=$(mktemp CHANGELOG.md.XXXXXX)
cmakelists=$(mktemp CMakeLists.txt.XXXXXX)
trap 'rm -f "$changelog" "$cmakelists"' EXIT
awk -v heading="## [$version] - $day" '
  /^## \[Unreleased\]$/ && !done { print; print ""; print heading; done = 1; next }
  { print }' CHANGELOG.md >"$changelog"
sed -E "s/^(project\(korvant VERSION )[0-9.]+( .*)/\1$version\2/" CMakeLists.txt >"$cmakelists"
chmod --reference=CHANGELOG.md "$changelog"
chmod --reference=CMakeLists.txt "$cmakelists"
mv "$changelog" CHANGELOG.md
mv "$cmakelists" CMakeLists.txt
trap - EXIT
echo "korvant $version, released $day: CHANGELOG.md and CMakeLists.txt changed; commit them together"
