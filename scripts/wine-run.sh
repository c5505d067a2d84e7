#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly and never in the user's own Wine
# setup: WINEPREFIX must name a scratch prefix (the cross build's toolchain
# file gives each build folder its own).
#   WINEPREFIX=/path/to/prefix scripts/wine-run.sh PROGRAM.exe [ARGS...]
# The output and exit status are the program's, and on a failure Wine's own
# error messages follow on stderr. A failure without one byte written is Wine
# failing to start the program: that is said on stderr (and appended to the
# file TRIVANE_WINE_RUN_LOG names, when set) and the program started once
# more. A program that wrote anything is never run again, whatever its result.
# The test programs that start trivane-cli do the same for their own starts
# that Wine fails, with a "wine-run: " line, which goes to that file too.
set -euo pipefail
: "${WINEPREFIX:?set WINEPREFIX to a scratch Wine prefix}"
export WINEPREFIX
export WINEDEBUG=${WINEDEBUG:-err+all,fixme-all,warn-all}
# No Mono or Gecko download prompts when the prefix is first made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Wine hands the program no QT_* variable of the Unix side; WINEQT_X reaches
# it as QT_X. Qt's messages go to stderr, not to a debugger that is not there.
while IFS='=' read -r name _; do
  [[ $name == QT_* ]] && export "WINE$name=${!name}"
done < <(env)
export WINEQT_FORCE_STDERR_LOGGING=1
# Qt's headless platform reads its fonts from a folder.
if [ -z "${WINEQT_QPA_FONTDIR:-}" ] && [ -d /usr/share/fonts/truetype/dejavu ]; then
  export WINEQT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\dejavu'
fi

wine=/usr/lib/wine/wine64
[ "${1:-}" = wineboot ] && exec "$wine" "$@"
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
run() {
  status=0
  "$wine" "$@" >"$out" 2>"$err" || status=$?
}
wine_lines() { grep -E '^[0-9a-f]{4}:(err|fixme|warn|trace):' "$err" || true; }
own_lines() { grep -vE '^[0-9a-f]{4}:(err|fixme|warn|trace):' "$err" || true; }

run "$@"
# Every program here writes something before it can fail (the test programs
# their first line at once, and a crash has Wine's "Unhandled exception"
# report): a failure without one byte of output is Wine failing to start
# the program, which one more start mends.
if [ "$status" -ne 0 ] && [ ! -s "$out" ] && [ -z "$(own_lines)" ]; then
  {
    echo "wine-run: Wine did not start $1 (exit status $status, nothing written); its messages:"
    wine_lines | sed 's/^/wine-run:   /'
    echo "wine-run: starting $1 once more"
  } | tee -a "${TRIVANE_WINE_RUN_LOG:-/dev/null}" >&2
  run "$@"
fi
cat "$out"
own_lines >&2
# The test programs say so when they start a program once more.
grep -h '^wine-run: ' "$out" "$err" >>"${TRIVANE_WINE_RUN_LOG:-/dev/null}" || true
if [ "$status" -ne 0 ]; then
  echo "wine-run: $1 exited with status $status" >&2
  wine_lines | tail -n 20 | sed 's/^/wine-run:   /' >&2
fi
exit "$status"
