#!/usr/bin/env bash
# Starts the game in a real X server, waits for its window, takes a screenshot, checks the window's size and
# that it shows its black background, then closes it with Alt+F4 and expects exit code 0.
# Usage: xvfb_smoke.sh GAME DATA_DIR OUT_DIR
set -euo pipefail
game=$(readlink -f "$1")
data=$2
out=$3
mkdir -p "$out" "$data"
export GAME="$game" OUT="$out" GLIMMERHOLD_NO_DIALOGS=1 SDL_AUDIODRIVER=dummy
cd "$data"
exec xvfb-run -a -s "-screen 0 1024x768x24" bash -euo pipefail -c '
  "$GAME" > "$OUT/game.log" 2>&1 &
  pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^Glimmerhold$" | head -n 1)
  [ -n "$wid" ] || { echo "no window"; kill $pid; exit 1; }
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  echo "window $wid at $X,$Y size ${WIDTH}x$HEIGHT"
  [ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || { echo "wrong size"; kill $pid; exit 1; }
  import -window root "$OUT/screenshot.png"
  px=$(convert "$OUT/screenshot.png" -crop "1x1+$((X + 400))+$((Y + 300))" -depth 8 txt:- | tail -n 1)
  echo "centre pixel: $px"
  case "$px" in *"#000000"*) ;; *) echo "window is not showing its background"; kill $pid; exit 1;; esac
  xdotool mousemove $((X + 400)) $((Y + 300))
  xdotool windowfocus "$wid" 2>/dev/null || true
  xdotool key --clearmodifiers alt+F4
  for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "still running after Alt+F4"; kill $pid; exit 1; fi
  wait $pid; rc=$?
  echo "exit code $rc"
  exit $rc
'
