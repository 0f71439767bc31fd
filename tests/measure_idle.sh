#!/usr/bin/env bash
# Reports the CPU the game uses over 10 s on the game screen, waiting for a human move (a figure, not a test).
set -euo pipefail
game=$(readlink -f "$1")
export GAME="$game" GLIMMERHOLD_NO_DIALOGS=1 SDL_AUDIODRIVER=dummy
cd "${2:-.}"
xvfb-run -a -s "-screen 0 1024x768x24" bash -euo pipefail -c '
  "$GAME" >/dev/null 2>&1 & pid=$!
  timeout 20 xdotool search --sync --onlyvisible --name "^Glimmerhold$" >/dev/null
  sleep 1; xdotool mousemove 512 384 click 1; sleep 2
  t0=$(awk "{print \$14+\$15}" /proc/$pid/stat); sleep 10; t1=$(awk "{print \$14+\$15}" /proc/$pid/stat)
  hz=$(getconf CLK_TCK)
  awk -v a=$t0 -v b=$t1 -v hz=$hz "BEGIN{printf \"idle CPU over 10 s: %.2f%% of one core\n\", (b-a)/hz/10*100}"
  kill $pid
'
