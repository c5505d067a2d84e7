#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer)
# in build-fuzz and runs them for a bounded time each, as many at once as there
# are cores (each on a core of its own), on a scratch copy of their committed
# seed corpora. Fails when any target reports a
# crash, a leak, a timeout, running out of memory or undefined behaviour; prints
# per target the inputs run and the coverage reached. Installs nothing
# (scripts/install-deps.sh does).
#   scripts/fuzz.sh [SECONDS_PER_TARGET [CMAKE_OPTION...]]   default 60 (or FUZZ_SECONDS)
#   scripts/fuzz.sh 60 -DTRIVANE_WERROR=ON          warnings as errors, as CI builds it
#   FUZZ_TARGETS="fuzz_list_file" scripts/fuzz.sh   only the named targets
#   FUZZ_JOBS=4 scripts/fuzz.sh 3600                4 processes per target (libFuzzer -fork)
#   FUZZ_PARALLEL=1 scripts/fuzz.sh                 one target at a time (default: cores / FUZZ_JOBS)
#   FUZZ_KEEP_CORPUS=1 scripts/fuzz.sh 3600         keep build-fuzz/fuzz-run/<target>/corpus
#   FUZZ_ARGS="-only_ascii=1" scripts/fuzz.sh       more libFuzzer flags, after the defaults
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-${FUZZ_SECONDS:-60}}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [SECONDS_PER_TARGET [CMAKE_OPTION...]]" >&2
  exit 2
fi
shift $(( $# > 0 ? 1 : 0 ))
read -r -a targets <<<"${FUZZ_TARGETS:-fuzz_league_file fuzz_player_file fuzz_list_file fuzz_recipe fuzz_sheet_reader fuzz_backup_restore fuzz_journal}"
jobs=${FUZZ_JOBS:-1}
parallel=${FUZZ_PARALLEL:-$(( $(nproc) / jobs ))}
[ "$parallel" -ge 1 ] || parallel=1
build_jobs=${FUZZ_BUILD_JOBS:-2}
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTRIVANE_FUZZ=ON -DTRIVANE_GUI=OFF -DTRIVANE_CLI=OFF -DTRIVANE_BENCH=OFF "$@" >/dev/null
cmake --build "$build" -j "$build_jobs" --target "${targets[@]}"

# Everything a run writes stays in the build folder: the corpus copy, the
# files the targets write (TMPDIR) and any crashing input.
run="$build/fuzz-run"
rm -rf "$run"
mkdir -p "$run"
run=$(cd "$run" && pwd)
bin=$(cd "$build/fuzz" && pwd)

# A figure of a libFuzzer status line: figure cov "#1234 ... cov: 56 ft: 78 ..." gives 56.
figure() { sed -nE "s/.*$1: ([0-9]+).*/\\1/p" <<<"$2"; }

declare -A max_len=([fuzz_league_file]=8192 [fuzz_player_file]=20000 [fuzz_list_file]=512 [fuzz_sheet_reader]=8192
                      [fuzz_backup_restore]=20000)
# One target's run; its exit status goes to $run/$t/status.
fuzz_one() {
  local t=$1 status=0 log="$run/$1/log"
  local -a extra
  mkdir -p "$run/$t/corpus" "$run/$t/tmp" "$run/$t/artifacts"
  cp fuzz/corpus/"$t"/* "$run/$t/corpus/"
  read -r -a extra <<<"${FUZZ_ARGS:-}"
  [ "$jobs" -gt 1 ] && extra+=(-fork="$jobs")
  [ -f fuzz/"$t".dict ] && extra+=(-dict="$PWD/fuzz/$t.dict")
  echo "fuzzing $t for ${seconds}s (log: $log)"
  (
    cd "$run/$t"
    TMPDIR="$run/$t/tmp" \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$bin/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len="${max_len[$t]:-4096}" -print_final_stats=1 -artifact_prefix="$run/$t/artifacts/" \
      "${extra[@]}" corpus >"$log" 2>&1
  ) || status=$?
  echo "$status" >"$run/$t/status"
}

for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  fuzz_one "$t" &
done
wait

failed=0
summary=()
for t in "${targets[@]}"; do
  log="$run/$t/log"
  status=$(cat "$run/$t/status" 2>/dev/null || echo 1)
  result=ok
  # A sanitizer report or a failed check fails the run even if the exit status hid it.
  if [ "$status" -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|FUZZ CHECK FAILED|SUMMARY: ' "$log"; then
    result=FAILED
    failed=1
  fi
  # The last status line's figures; a forking run (FUZZ_JOBS > 1) prints no
  # stat:: lines, and a run that stopped early may print no status line at
  # all, so nothing here may fail the script (pipefail) when a figure is missing.
  execs=$(awk '/^stat::number_of_executed_units:/ {s += $2} END {print s + 0}' "$log")
  last=$(awk '/^#[0-9]+/ && /cov: [0-9]+/ {line = $0} END {print line}' "$log")
  if [ "$execs" -eq 0 ]; then execs=$(sed -nE 's/^#([0-9]+).*/\1/p' <<<"$last"); fi
  cov=$(figure cov "$last")
  ft=$(figure ft "$last")
  corp=$(figure corp "$last")
  summary+=("$(printf '%-18s %-7s %12s %8s %8s %8s' "$t" "$result" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}")")
  if [ "$result" = FAILED ]; then
    echo "  $t: exit status $status; log: $log" >&2
    grep -E -A12 'ERROR: |runtime error:|FUZZ CHECK FAILED' "$log" | head -n 40 >&2 || true
    ls "$run/$t/artifacts/" 2>/dev/null | sed "s|^|  input: $run/$t/artifacts/|" >&2 || true
  fi
  [ "${FUZZ_KEEP_CORPUS:-0}" = 1 ] || rm -rf "$run/$t/corpus"
  rm -rf "$run/$t/tmp"
done

echo
printf '%-18s %-7s %12s %8s %8s %8s\n' target result executions cov ft corpus
printf '%s\n' "${summary[@]}"
exit "$failed"
