#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test in each of these
# stages, one after another, and says how long each took:
#   gcc        the Release build (-O3) with GCC, in build-gcc
#   install-check  what an installation of that build gets
#   clang-asan Clang with AddressSanitizer + UndefinedBehaviorSanitizer
#   windows-gui  the MinGW-w64 build of everything (the GUI against a static
#              Qt, built once into a cache), every test under Wine, both
#              Windows packages made, installed, run and uninstalled under Wine
#   fuzz       the libFuzzer targets, a bounded time each
# Every stage treats compiler warnings as errors (TRIVANE_WERROR). Each has a
# build folder of its own, none of them build/, which scripts/demo.sh and the
# README's install command use: neither disturbs the other's build.
set -euo pipefail
cd "$(dirname "$0")/.."

stage() {
  local name=$1
  shift
  local start=$SECONDS
  echo "=== $name"
  "$@"
  echo "=== $name: $((SECONDS - start)) s"
}

scripts/install-deps.sh

# Every stage compiles through a cache kept outside the clone, beside the
# static Qt: a later run, in this clone or a fresh one, compiles only what
# changed. Paths are taken relative to the clone, so another clone's folder
# finds the same entries.
export CCACHE_DIR=${TRIVANE_CACHE:-/var/cache/trivane}/ccache CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 \
  CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
# A user's run through sudo: the cache folder made theirs.
mkdir -p "$CCACHE_DIR" 2>/dev/null || sudo install -d -o "$(id -u)" -g "$(id -g)" "$CCACHE_DIR"

stage gcc scripts/build-test.sh build-gcc -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DTRIVANE_WERROR=ON
stage install-check scripts/check-install.sh build-gcc
stage clang-asan env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  scripts/build-test.sh build-clang-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DTRIVANE_SANITIZE=ON -DTRIVANE_BENCH=OFF -DTRIVANE_WERROR=ON
windows_gui() {
  scripts/build-test-windows.sh -DTRIVANE_WERROR=ON
  scripts/package-windows.sh build-windows/dist
  scripts/check-windows-packages.sh build-windows/dist
}
stage windows-gui windows_gui
stage fuzz scripts/fuzz.sh "${FUZZ_SECONDS:-60}" -DTRIVANE_WERROR=ON
