#!/usr/bin/env bash
# Builds the Debian package of the commit checked out twice and compares the
# two byte for byte: each build from a fresh copy of the commit in a folder of
# its own, the second copy's files touched to the present, so that neither
# the place of the build nor the time of the checkout or of the build may
# show in the package. On a difference, says which files differ.
# Usage: package_twice.sh   (as package.sh: root installs what is missing)
set -euo pipefail
cd "$(dirname "$0")/.."

git rev-parse --verify -q HEAD >/dev/null ||
  { echo "package_twice: needs a git checkout (it builds the commit HEAD)" >&2; exit 1; }
work=build-package-twice
rm -rf "$work"
mkdir -p "$work"
for copy in first second; do
  mkdir "$work/$copy"
  git archive HEAD | tar -x -C "$work/$copy"
done
# A checkout made later: every file of the second copy dated now, the first
# copy's by the commit.
find "$work/second" -exec touch {} +

debs=()
for copy in first second; do
  echo "== building the package in $work/$copy"
  (cd "$work/$copy" && scripts/package.sh --no-lintian >/dev/null)
  debs+=("$(ls "$work/$copy"/build-package/korvant_*.deb)")
done

if cmp -s "${debs[0]}" "${debs[1]}"; then
  echo "== the same package twice: $(basename "${debs[0]}"), sha256 $(sha256sum <"${debs[0]}" | cut -c1-64)"
  exit 0
fi
echo "package_twice: the two packages differ" >&2
for copy in first second; do
  mkdir -p "$work/unpacked/$copy"
done
dpkg-deb --raw-extract "${debs[0]}" "$work/unpacked/first"
dpkg-deb --raw-extract "${debs[1]}" "$work/unpacked/second"
diff <(dpkg-deb --contents "${debs[0]}") <(dpkg-deb --contents "${debs[1]}") >&2 || true
diff -r --brief "$work/unpacked/first" "$work/unpacked/second" >&2 || true
exit 1
