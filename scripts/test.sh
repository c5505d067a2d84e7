#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test in each of these
# stages, one after another, and says how long each took:
#   gcc        the normal build with GCC
#   install-check  what an installation of that build gets
#   clang-asan Clang with AddressSanitizer + UndefinedBehaviorSanitizer
#   windows-gui  the MinGW-w64 build of everything (the GUI against a static
#              Qt, built once into a cache), every test under Wine, both
#              Windows packages made, installed, run and uninstalled under Wine
#   fuzz       the libFuzzer targets, a bounded time each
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

stage gcc scripts/build-test.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++
stage install-check scripts/check-install.sh build
stage clang-asan env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  scripts/build-test.sh build-clang-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DTRIVANE_SANITIZE=ON -DTRIVANE_BENCH=OFF
windows_gui() {
  scripts/build-test-windows.sh
  scripts/package-windows.sh build-windows/dist
  scripts/check-windows-packages.sh build-windows/dist
}
stage windows-gui windows_gui
stage fuzz scripts/fuzz.sh
