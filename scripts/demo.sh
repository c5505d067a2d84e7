#!/usr/bin/env bash
# Installs what is missing, builds Trivane, writes the demo league if needed and opens it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIVANE_BENCH=OFF
cmake --build build --target trivane trivane-demo

league=$(build/testing/trivane-demo demo)
exec build/app/trivane "$league"
