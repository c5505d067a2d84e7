#!/usr/bin/env bash
# Cross-builds the core libraries, trivane-cli and their tests for 64-bit
# Windows with MinGW-w64 (static executables, no GUI, no benchmarks) in
# build-windows and runs the tests under Wine, in a Wine prefix of the build
# folder's own.
#   scripts/build-test-windows.sh [CMAKE_OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-windows}
jobs=${JOBS:-$(nproc)}

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIVANE_GUI=OFF -DTRIVANE_BENCH=OFF "$@"
cmake --build "$build" -j "$jobs"

# The toolchain file points the tests at this prefix. Making it takes a
# while, so it is made once here and not by the first tests racing for it;
# one Wine server then stays up for the whole run instead of one per test.
export WINEPREFIX=$PWD/$build/wine-prefix
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix $WINEPREFIX"
  scripts/wine-run.sh wineboot --init >/dev/null 2>&1 || true
  /usr/lib/wine/wineserver -w
fi
[ -f "$WINEPREFIX/system.reg" ] || { echo "Could not create the Wine prefix $WINEPREFIX" >&2; exit 1; }
/usr/lib/wine/wineserver -p
trap "/usr/lib/wine/wineserver -k 2>/dev/null || true" EXIT
# The first program of a Wine session starts its helper processes, which live
# as long as the server and keep their parent's output open: started here,
# they never hold a pipe that CTest waits on.
scripts/wine-run.sh wineboot >/dev/null 2>&1 </dev/null
ctest --test-dir "$build" --output-on-failure -j "$jobs"
