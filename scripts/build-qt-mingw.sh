#!/usr/bin/env bash
# Builds a static Qt (Core, Gui, Widgets, Test; the windows, offscreen and
# minimal platform plugins) for 64-bit Windows with MinGW-w64 from Debian's own
# qt6-base source, with Debian's Linux Qt tools (moc, rcc, uic) as host tools.
# The result is kept in a cache folder outside the clone, keyed on the source
# version, the configure options and the compiler, and reused when present.
# Prints the Qt prefix (the folder holding lib/cmake/Qt6) as its last line.
#   scripts/build-qt-mingw.sh          TRIVANE_CACHE (default /var/cache/trivane)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cache=${TRIVANE_CACHE:-/var/cache/trivane}
jobs=${JOBS:-$(nproc)}

log() { echo "build-qt-mingw: $*" >&2; }

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { log "need root (or sudo) to install packages"; exit 1; }
  sudo="sudo"
fi

# The host tools must be the same Qt version as the source, so the source is
# the one of the installed qt6-base-dev.
packages=(dpkg-dev cmake ninja-build perl xz-utils g++-mingw-w64-x86-64-posix
          qt6-base-dev qt6-base-dev-tools)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  log "installing ${missing[*]}"
  $sudo apt-get update -q >&2
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -o DPkg::Lock::Timeout=600 -y -q "${missing[@]}" >&2
fi
version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
compiler=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)-$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)

# Only what the programs and their tests use. Traps of this source: it lacks
# the tablet header (tabletevent off); OpenGL goes off through its input
# (FEATURE_opengl=OFF leaves dynamicgl on, which the windows plugin cannot
# compile without); direct2d stays on, or the windows plugin's DirectWrite font
# database is missing and nothing links.
options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF
  -DINPUT_opengl=no -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=ON
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_zstd=OFF -DFEATURE_testlib_selfcover=OFF
)
key_text="$version ${options[*]} $compiler $(sha256sum "$repo/cmake/mingw-w64-x86_64.cmake" | cut -c1-64)"
key=$version-$(printf '%s' "$key_text" | sha256sum | cut -c1-12)
prefix=$cache/qt6-mingw-$key

if [ -f "$prefix/.complete" ]; then
  log "reusing $prefix"
  echo "$prefix"
  exit 0
fi

$sudo mkdir -p "$cache"
exec 9>"$cache/qt6-mingw.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# apt-get source needs a deb-src entry for the archive the binaries came from.
if ! apt-cache showsrc qt6-base 2>/dev/null | grep -q "^Version: $version\$"; then
  log "adding deb-src entries"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $sudo tee /etc/apt/sources.list.d/trivane-debian-src.sources >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | grep debian |
      sed 's/^deb /deb-src /' | $sudo tee /etc/apt/sources.list.d/trivane-debian-src.list >/dev/null
  fi
  $sudo apt-get update -q >&2
fi

work=$cache/qt6-mingw-$key.work
rm -rf "$work" "$prefix"
mkdir -p "$work"
log "building Qt $version for MinGW-w64 into $prefix (log: $work/build.log)"
src=$work/qt6-base-${version%-*}
TIMEFORMAT='build-qt-mingw: %R s elapsed, %U s user + %S s system CPU'
# Qt's configure writes its own qt.toolchain.cmake, which chains to ours.
time (cd "$work" && apt-get source -q --only-source "qt6-base=$version" >build.log 2>&1 &&
  cmake -S "$src" -B build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >>build.log 2>&1 &&
  cmake --build build -j "$jobs" >>build.log 2>&1 &&
  cmake --install build >>build.log 2>&1) ||
  { log "failed; the end of $work/build.log:"; tail -n 40 "$work/build.log" >&2; exit 1; }
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
