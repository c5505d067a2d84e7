#!/usr/bin/env bash
# Installs the Debian packages Trivane builds and tests with, skipping those already present.
set -euo pipefail

# clang needs libclang-rt-14-dev for its sanitizers and libFuzzer; the Windows
# build needs the MinGW-w64 compiler, GoogleTest's sources (googletest, from
# libgtest-dev) and wine64 to run its tests; the install check reads the
# package with lintian and its man pages with man (man-db) and col
# (bsdextrautils); strace fails flushes on purpose in the stress tests; ccache
# keeps scripts/test.sh's compiles between runs.
packages=(cmake ninja-build g++ clang libclang-rt-14-dev qt6-base-dev libgl1-mesa-dev
          libgtest-dev libgmock-dev googletest libbenchmark-dev libcli11-dev nlohmann-json3-dev
          desktop-file-utils appstream dpkg-dev file lintian man-db bsdextrautils g++-mingw-w64-x86-64-posix
          wine64 strace ccache)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
