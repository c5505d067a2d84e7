#!/usr/bin/env bash
# Configures BUILD_DIR with the CMake options given, builds everything and
# runs every test. The compiler comes from CC/CXX as usual.
#   scripts/build-test.sh BUILD_DIR [CMAKE_OPTION...]
#   JOBS=2 scripts/build-test.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [CMAKE_OPTION...]" >&2
  exit 2
fi
build=$1
shift
jobs=${JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen

cmake -S . -B "$build" -G Ninja "$@"
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
