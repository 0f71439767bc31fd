#!/usr/bin/env bash
# Reports start-up figures under Xvfb (not a test), medians of RUNS runs: process start to the first intro
# frame and the CPU used by then, beside a bare SDL2 program that opens an 800x600 window and presents one
# frame (tests/bare_sdl.c) started in the same run; then the game screen's first frame when the intro is
# clicked away at once, and resident memory after start-up.
# Usage: tests/measure_startup.sh GAME [DATA_DIR] [RUNS]. PIN (default 7) is the core both run on; XPIN,
# when set, the cores the X server (and this script) run on. BEFORE, when set, is another build of the game
# measured in the same runs under the label "before".
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
game=$(readlink -f "$1")
before=$(if [ -n "${BEFORE:-}" ]; then readlink -f "$BEFORE"; fi)
data=$(readlink -f "${2:-.}")
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
# shellcheck disable=SC2046
cc -O2 -o "$bin/bare_sdl" "$here/bare_sdl.c" $(sdl2-config --cflags --libs)
mkdir "$bin/run"
for f in clp wav music vrel.cfg help.dat; do ln -s "$data/$f" "$bin/run/$f"; done
export GAME="$game" BEFORE_GAME="$before" BARE="$bin/bare_sdl" OUT="$bin/samples" RUNS="${3:-3}" PIN="${PIN:-7}"
export GLIMMERHOLD_NO_DIALOGS=1 GLIMMERHOLD_FRAME_LOG=1 SDL_AUDIODRIVER=dummy
cd "$bin/run"
xpin=()
if [ -n "${XPIN:-}" ]; then xpin=(taskset -c "$XPIN"); fi
"${xpin[@]}" xvfb-run -a -s "-screen 0 1024x768x24" bash -euo pipefail -c '
  cpu_ms() { local s=0; for t in /proc/$1/task/*/schedstat; do s=$((s + $(cut -d" " -f1 "$t" 2>/dev/null || echo 0))); done; echo $((s / 1000000)); }
  # Starts a program and notes ms to its first frame and its CPU ms by then under its label; the pid stays
  # in $pid and its log in $log.
  start() {
    local label=$1 frame=$2; shift 2
    log=$(mktemp)
    local t0; t0=$(date +%s%3N)
    taskset -c "$PIN" "$@" 2>"$log" >/dev/null & pid=$!
    for _ in $(seq 2000); do grep -q "^frame" "$log" && break; sleep 0.005; done
    local cpu; cpu=$(cpu_ms $pid)
    awk -v t0=$t0 -v cpu=$cpu -v l=$label -v f=$frame "/^frame/ { print l, f, \$4 - t0; print l, \"cpu_by_then_ms\", cpu; exit }" "$log" >>"$OUT"
  }
  for run in $(seq "$RUNS"); do
    start bare first_frame_ms "$BARE" present
    kill $pid; wait $pid 2>/dev/null || true
    rm -f "$log"
    sleep 0.5
    for which in game ${BEFORE_GAME:+before}; do
      if [ "$which" = game ]; then prog=$GAME; else prog=$BEFORE_GAME; fi
      start $which intro_frame_ms "$prog"
      xdotool mousemove 512 384 click 1 >/dev/null 2>&1 || true
      for _ in $(seq 500); do [ "$(grep -c "^frame" "$log")" -ge 2 ] && break; sleep 0.01; done
      sleep 3
      awk -v l=$which "/VmRSS/ { printf \"%s resident_MB %.1f\n\", l, \$2 / 1024 }" /proc/$pid/status >>"$OUT"
      kill $pid; wait $pid 2>/dev/null || true
      awk -v l=$which "/^frame/ { t[++n] = \$4 } END { if (n >= 2) print l, \"game_screen_after_intro_ms\", t[2] - t[1] }" "$log" >>"$OUT"
      rm -f "$log"
      sleep 0.5
    done
  done
'
sort -k1,1 -k2,2 -k3,3g "$bin/samples" | awk '
  function flush() { if (n) printf "%-6s %-32s %s\n", k1, k2, n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2; n = 0 }
  $1 != k1 || $2 != k2 { flush(); k1 = $1; k2 = $2 }
  { v[++n] = $3 }
  END { flush() }' | tee "$bin/medians"
awk '$2 == "first_frame_ms" { b = $3 } $2 == "intro_frame_ms" { g[$1] = $3 }
     END { if (b > 0) for (l in g) printf "%s intro frame / bare first frame: %.2f\n", l, g[l] / b }' "$bin/medians" | sort
echo "(medians of ${3:-3} runs, all on core ${PIN:-7}${XPIN:+, the X server on $XPIN}; the game's intro frame against the bare program's first frame)"
