#!/usr/bin/env bash
# Rewrites tests/cli/golden/ from the built trivane-cli, for a commit that
# changes the tool's output on purpose. Review the diff before committing.
#   scripts/update-golden.sh [BUILD_DIR]     default: build
# BUILD_DIR must be a configured build folder with the command-line tool
# (any of scripts/demo.sh's build/, the README's install build, or the
# build-gcc/ of scripts/test.sh); this script builds trivane-cli and its
# tests there, then rewrites the files.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cache="$build/CMakeCache.txt"
if [ ! -f "$cache" ]; then
  echo "update-golden: $build is not a configured build folder. Configure one first, for example:" >&2
  echo "  cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release" >&2
  echo "then run scripts/update-golden.sh $build again (it builds trivane-cli and test_cli itself)." >&2
  exit 1
fi
if grep -q '^TRIVANE_CLI:BOOL=OFF$' "$cache"; then
  echo "update-golden: $build is configured without the command-line tool (TRIVANE_CLI=OFF); use another build folder" >&2
  exit 1
fi
cmake --build "$build" --target test_cli trivane-cli
TRIVANE_UPDATE_GOLDEN=1 ctest --test-dir "$build" -R CliGolden --output-on-failure
git status --short tests/cli/golden
