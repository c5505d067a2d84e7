#!/usr/bin/env bash
# Cross-builds everything for 64-bit Windows with MinGW-w64 (static
# executables, the GUI against a static Qt of its own, no benchmarks) in
# build-windows and runs every test under Wine, the GUI's offscreen, in a Wine
# prefix of the build folder's own.
#   scripts/build-test-windows.sh [CMAKE_OPTION...]
# With TRIVANE_BUILD_ONLY=1 it stops after the build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-windows}
jobs=${JOBS:-$(nproc)}

qt=$(JOBS=$jobs scripts/build-qt-mingw.sh)
# Qt's toolchain file finds its static Qt and Debian's host tools (moc, rcc,
# uic), then hands over to ours for the compiler.
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIVANE_BENCH=OFF -DCMAKE_INSTALL_BINDIR=. "$@"
cmake --build "$build" -j "$jobs"
[ "${TRIVANE_BUILD_ONLY:-0}" = 1 ] && exit 0

# The toolchain file points the tests at this prefix. Making it takes a
# while, so it is made once here and not by the first tests racing for it;
# one Wine server then stays up for the whole run instead of one per test.
export WINEPREFIX=$PWD/$build/wine-prefix
scripts/wine-prefix.sh
/usr/lib/wine/wineserver -p
trap "/usr/lib/wine/wineserver -k 2>/dev/null || true" EXIT
# The first program of a Wine session starts its helper processes, which live
# as long as the server and keep their parent's output open: started here,
# they never hold a pipe that CTest waits on.
scripts/wine-run.sh wineboot >/dev/null 2>&1 </dev/null
export TRIVANE_WINE_RUN_LOG=$PWD/$build/wine-restarts.log
rm -f "$TRIVANE_WINE_RUN_LOG"
status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" || status=$?
if [ -s "$TRIVANE_WINE_RUN_LOG" ]; then
  echo "Wine failed to start a program $(grep -c 'once more' "$TRIVANE_WINE_RUN_LOG") time(s); each was started once more:"
  cat "$TRIVANE_WINE_RUN_LOG"
fi
exit "$status"
