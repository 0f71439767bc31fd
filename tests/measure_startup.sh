#!/usr/bin/env bash
# Reports start-up figures under Xvfb (not a test): process start to the first intro frame, to the game
# screen's first frame when the intro is clicked away at once, and resident memory after start-up.
# Usage: tests/measure_startup.sh GAME [DATA_DIR] [RUNS]
set -euo pipefail
game=$(readlink -f "$1")
export GAME="$game" RUNS="${3:-5}" GLIMMERHOLD_NO_DIALOGS=1 GLIMMERHOLD_FRAME_LOG=1 SDL_AUDIODRIVER=dummy
cd "${2:-.}"
xvfb-run -a -s "-screen 0 1024x768x24" bash -euo pipefail -c '
  for run in $(seq "$RUNS"); do
    log=$(mktemp)
    t0=$(date +%s%3N)
    "$GAME" 2>"$log" >/dev/null & pid=$!
    for _ in $(seq 500); do grep -q "^frame" "$log" && break; sleep 0.01; done
    xdotool mousemove 512 384 click 1 >/dev/null 2>&1 || true
    for _ in $(seq 500); do [ "$(grep -c "^frame" "$log")" -ge 2 ] && break; sleep 0.01; done
    sleep 3
    rss=$(awk "/VmRSS/{print \$2}" /proc/$pid/status)
    kill $pid; wait $pid 2>/dev/null || true
    awk -v t0=$t0 -v rss=$rss "/^frame/{n++; t[n]=\$4} END{printf \"intro frame %d ms, game screen %d ms, resident %.1f MB\n\", t[1]-t0, t[2]-t0, rss/1024}" "$log"
    rm -f "$log"
  done
'
