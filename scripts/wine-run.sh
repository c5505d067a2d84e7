#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly and never in the user's own Wine
# setup: WINEPREFIX must name a scratch prefix (the cross build's toolchain
# file gives each build folder its own).
#   WINEPREFIX=/path/to/prefix scripts/wine-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
: "${WINEPREFIX:?set WINEPREFIX to a scratch Wine prefix}"
export WINEPREFIX
export WINEDEBUG=-all
# No Mono or Gecko download prompts when the prefix is first made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec /usr/lib/wine/wine64 "$@"
