#!/usr/bin/env bash
# Builds the Debian package korvant_VERSION_ARCH.deb in build-package/ and
# checks it with lintian. The binary is built with Debian's hardening flags,
# installed under /usr and stripped; its dependencies are worked out from the
# binary by dpkg-shlibdeps. Usage: package.sh [--no-lintian]
set -euo pipefail
cd "$(dirname "$0")/.."

run_lintian=1
case "${1:-}" in
  "") ;;
  --no-lintian) run_lintian=0 ;;
  *) echo "usage: $0 [--no-lintian]" >&2; exit 2 ;;
esac

scripts/deps.sh package

dir=build-package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DKORVANT_DEBIAN_LAYOUT=ON -DKORVANT_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
ninja -C "$dir" -j4
rm -f "$dir"/korvant_*.deb
(cd "$dir" && fakeroot cpack -G DEB >/dev/null)
deb=$(ls "$dir"/korvant_*.deb)
echo "== $deb"
dpkg-deb --field "$deb"
dpkg-deb --contents "$deb"

if ((run_lintian)); then
  echo "== lintian"
  # Errors fail the build; warnings and notes are shown for a person to judge.
  lintian --fail-on error --display-info "$deb"
fi
