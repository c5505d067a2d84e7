#!/usr/bin/env bash
# Rewrites tests/cli/golden/ from the built trivane-cli, for a commit that
# changes the tool's output on purpose. Review the diff before committing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target test_cli trivane-cli
TRIVANE_UPDATE_GOLDEN=1 ctest --test-dir "$build" -R CliGolden --output-on-failure
git status --short tests/cli/golden
