#!/usr/bin/env bash
# Installs the Debian package into a clean Debian root and runs it there:
# `dpkg -i`, then the dependencies it declares (and nothing else) from the
# archive, then `korvant --version`, `korvant --help`, `korvant list` and
# `man -w korvant`.
# Needs root, debootstrap and the network the first time: the root (Debian's
# minimal base with man-db) is made once with debootstrap and kept as a
# tarball in build-package/; each run unpacks a fresh copy of it into /tmp.
# Usage: package_test.sh [PACKAGE.deb]   (default: scripts/package.sh builds one)
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $(id -u) -ne 0 ]]; then
  echo "package_test: needs root (debootstrap and chroot)" >&2
  exit 1
fi
scripts/deps.sh package

deb=${1:-}
if [[ -z $deb ]]; then
  scripts/package.sh --no-lintian >/dev/null
  deb=$(ls build-package/korvant_*.deb)
fi
[[ -r $deb ]] || { echo "package_test: cannot read $deb" >&2; exit 1; }

suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
base=build-package/clean-root-$suite.tar
if [[ ! -s $base ]]; then
  echo "== debootstrap: Debian $suite, minimal base and man-db (once)"
  mkdir -p build-package
  work=build-package/debootstrap-work
  rm -rf "$work"
  debootstrap --variant=minbase --include=man-db "$suite" "$work" "$mirror" >/dev/null
  tar -C "$work" -cf "$base.part" .
  rm -rf --one-file-system "$work"
  mv "$base.part" "$base"
fi

root=$(mktemp -d /tmp/korvant-clean-root-XXXXXX)
cleanup() {
  for mount in "$root/proc" "$root/dev"; do
    mountpoint -q "$mount" && umount -l "$mount"
  done
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

echo "== a new root in $root"
tar -C "$root" -xf "$base"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/korvant.deb"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }

echo "== dpkg -i"
# dpkg leaves the package unconfigured when a declared dependency is missing
# from the root; apt then installs exactly those and configures it.
if ! in_root dpkg -i /tmp/korvant.deb; then
  echo "== the declared dependencies, from the archive"
  in_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive in_root apt-get install -f -y -qq --no-install-recommends
fi
status=$(in_root dpkg-query -W -f='${Status}' korvant)
[[ $status == "install ok installed" ]] || { echo "package_test: korvant is '$status'" >&2; exit 1; }

echo "== korvant --version"
in_root korvant --version
version=$(dpkg-deb --field "$deb" Version)
[[ $(in_root korvant --version | head -n 1) == "korvant $version" ]] ||
  { echo "package_test: --version does not say $version" >&2; exit 1; }
in_root korvant --help >/dev/null
# A command that opens SQLite for real: an empty listing of a missing store.
in_root korvant --store /tmp/none.sqlite3 list --format tsv

echo "== man -w korvant"
page=$(in_root man -w korvant)
echo "$page"
[[ $page == /usr/share/man/man1/korvant.1.gz ]] ||
  { echo "package_test: man finds '$page'" >&2; exit 1; }
in_root env MANWIDTH=80 man korvant 2>/dev/null | grep -q 'korvant --help | --version' ||
  { echo "package_test: man korvant does not show the page" >&2; exit 1; }

for file in /usr/share/bash-completion/completions/korvant /usr/share/zsh/vendor-completions/_korvant \
  /usr/share/doc/korvant/copyright /usr/share/doc/korvant/guide.md \
  /usr/share/doc/korvant/changelog.gz; do
  [[ -f $root$file ]] || { echo "package_test: $file is missing" >&2; exit 1; }
done
# The package's changelog opens with its release, dated, never an unreleased entry.
first=$(zcat "$root/usr/share/doc/korvant/changelog.gz" | head -n 1)
[[ $first == "korvant ($version) unstable; urgency=medium" ]] ||
  { echo "package_test: the changelog opens with '$first'" >&2; exit 1; }
echo "== the package installs and runs in a clean root"
