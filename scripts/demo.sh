#!/usr/bin/env bash
# Installs what is missing, builds Trivane and trivane-cli, writes the demo league if needed and opens it.
# BUILD_DIR picks the build folder (default: build); the demo league lives in BUILD_DIR/demo.
# scripts/test.sh builds in folders of its own, so the two never disturb each other's build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}

scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIVANE_BENCH=OFF
cmake --build "$build" --target trivane trivane-cli trivane-demo

league=$("$build"/demoleague/trivane-demo "$build"/demo)
echo "Opening $league"
exec "$build"/app/trivane "$league"
