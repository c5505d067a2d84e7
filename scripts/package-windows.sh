#!/usr/bin/env bash
# Builds the Windows programs (as scripts/build-test-windows.sh does, without
# running the tests) and writes the two Windows packages into OUT_DIR:
#   Trivane-<version>-win64.zip        a folder to unpack and run from anywhere
#   Trivane-<version>-win64-setup.exe  the 64-bit installer
#   scripts/package-windows.sh OUT_DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: scripts/package-windows.sh OUT_DIR" >&2; exit 2; }
mkdir -p "$1"
out=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-windows}

# The installer is made with Debian's NSIS.
if ! dpkg-query -W -f='${Status}' nsis 2>/dev/null | grep -q "install ok installed"; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -o DPkg::Lock::Timeout=600 -y -q nsis
fi

TRIVANE_BUILD_ONLY=1 BUILD_DIR=$build scripts/build-test-windows.sh
work=$build/packages
rm -rf "$work"
(cd "$build" && cpack -G "ZIP;NSIS" -B "$PWD/packages")
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
mv "$work/Trivane-$version-win64.zip" "$out/"
mv "$work/Trivane-$version-win64.exe" "$out/Trivane-$version-win64-setup.exe"
ls -l "$out/Trivane-$version-win64.zip" "$out/Trivane-$version-win64-setup.exe"
