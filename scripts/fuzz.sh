#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for a bounded time, seeded with the generated game data and
# the corpora in fuzz/corpus. Fails when any target finds a crash, a hang, a leak or runs out of memory.
#
#   scripts/fuzz.sh [-j parallel-targets] [seconds-per-target] [target...]
#
# Defaults: 25 s per target, GH_JOBS targets at a time (scripts/jobs.sh), every target. The grown corpora
# stay in build-fuzz/corpus/<name> between runs; findings go to build-fuzz/artifacts/<name>/, logs to
# build-fuzz/fuzz-logs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/jobs.sh
if [ "${1:-}" = "-j" ]; then
  jobs=$2
  shift 2
fi
seconds=${1:-25}
[ $# -gt 0 ] && shift
all=(document_fuzz cipher_fuzz jpeg_fuzz saved_board_fuzz clip_file_fuzz wav_fuzz icon_fuzz scores_fuzz markup_fuzz
  honey_comb_fuzz board_clip_fuzz control_clip_fuzz state_fuzz board_config_fuzz midi_length_fuzz midi_play_fuzz help_view_fuzz
  state_board_fuzz dialogs_fuzz)
targets=("${all[@]}")
[ $# -gt 0 ] && targets=("$@")

scripts/setup.sh
cmake --preset fuzz >/dev/null
# The data builder comes with the preset's default target; the seed writer reads what it wrote.
cmake --build --preset fuzz -j "$jobs" --target gh_game_data fuzz_seeds font_leak_check "${targets[@]}"
# Absolute: the targets that start the whole program work in a folder of their own during each input.
build=$PWD/build-fuzz
"$build/fuzz/fuzz_seeds" "$build/data" "$build/seeds"
mkdir -p "$build/fuzz-logs"

# Per input: a hang after 10 s, more than 2 GB of memory; leaks checked after each input that frees less
# than it allocates. UBSan findings abort like the others.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=0
unset LSAN_OPTIONS
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The leak rule: fontconfig's start-up (which the font cache keeps out of the checks) is no leak, a font
# match of ours left undestroyed is one.
if ! "$build/platform/font_leak_check" >"$build/fuzz-logs/font_leak_check.log" 2>&1; then
  echo "fuzz.sh: fontconfig's start-up counts as a leak (see $build/fuzz-logs/font_leak_check.log)" >&2
  exit 1
fi
if "$build/platform/font_leak_check" leak >"$build/fuzz-logs/font_leak_check.log" 2>&1; then
  echo "fuzz.sh: a font match left undestroyed is not reported as a leak" >&2
  exit 1
fi

run_one() {
  local target=$1 name=${1%_fuzz}
  local corpus=$build/corpus/$name artifacts=$build/artifacts/$name log=$build/fuzz-logs/$1.log
  mkdir -p "$corpus" "$artifacts"
  local seeds=()
  [ -d "$build/seeds/$name" ] && seeds+=("$build/seeds/$name")
  [ -d "fuzz/corpus/$name" ] && seeds+=("$PWD/fuzz/corpus/$name")
  local rc=0
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
    -detect_leaks=1 -print_final_stats=1 -report_slow_units=1 -artifact_prefix="$artifacts/" \
    "$corpus" "${seeds[@]}" >"$log" 2>&1 || rc=$?
  echo "$rc" >"$log.rc"
}

start=$(date +%s)
touch "$build/fuzz-logs/.start"
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  run_one "$t" &
  running=$((running + 1))
done
wait

# One line per target from libFuzzer's final figures; the findings are the artifacts it wrote. slow_s: the
# slowest input's time in whole seconds (0: under one; each new slowest from 1 s on is kept as slow-unit-*).
failed=0
printf '%-17s %10s %6s %7s %8s %9s %6s %7s %5s %5s %4s  %s\n' target execs cov ft corpus corpus_kb slow_s crashes \
  hangs leaks ooms result
for t in "${targets[@]}"; do
  name=${t%_fuzz}
  log=$build/fuzz-logs/$t.log
  artifacts=$build/artifacts/$name
  rc=$(cat "$log.rc")
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  slow=$(sed -n 's/^stat::slowest_unit_time_sec: *//p' "$log" | tail -1)
  final=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1 || true)
  cov=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<<"$final")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$final")
  corp=$(sed -n 's/.* corp: \([0-9]*\)\/.*/\1/p' <<<"$final")
  corpkb=$(($(du -sb "$build/corpus/$name" | cut -f1) / 1024))
  count() { find "$artifacts" -maxdepth 1 -name "$1-*" -newer "$build/fuzz-logs/.start" | wc -l; }
  crashes=$(count crash)
  hangs=$(count timeout)
  leaks=$(count leak)
  ooms=$(count oom)
  result=ok
  if [ "$rc" -ne 0 ] || [ $((crashes + hangs + leaks + ooms)) -ne 0 ] || [ -z "$execs" ]; then
    result="FAILED (exit $rc, see $log)"
    failed=1
  fi
  printf '%-17s %10s %6s %7s %8s %9s %6s %7s %5s %5s %4s  %s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" \
    "${corp:-?}" "$corpkb" "${slow:-?}" "$crashes" "$hangs" "$leaks" "$ooms" "$result"
done
echo "fuzzing took $(($(date +%s) - start)) s ($seconds s per target, $jobs at a time)"
exit "$failed"
