#!/usr/bin/env bash
# The Windows game under Wine in the current X display: waits for its window, checks it is 800x600 and
# shows its black background, takes a screenshot, closes it with Alt+F4 and expects exit code 0.
# Later checks (the game screen, a colour button, "vrel.dat") go in the marked place.
# Usage: wine_smoke.sh GAME.exe DATA_DIR OUT_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$(readlink -f "$1")
data=$2
out=$(mkdir -p "$3" && readlink -f "$3")
mkdir -p "$data"
cd "$data"
"$root/scripts/wine-run.sh" "$game" >"$out/game.log" 2>&1 &
pid=$!
fail() {
  echo "wine smoke: $*"
  kill "$pid" 2>/dev/null || true
  exit 1
}
wid=$(timeout 60 xdotool search --sync --onlyvisible --name "^Glimmerhold$" | head -n 1) || true
[ -n "$wid" ] || fail "no window"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "window $wid at $X,$Y size ${WIDTH}x$HEIGHT"
[ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || fail "wrong size"
import -window root "$out/screenshot.png"
px=$(convert "$out/screenshot.png" -crop "1x1+$((X + 400))+$((Y + 300))" -depth 8 txt:- | tail -n 1)
echo "centre pixel: $px"
case "$px" in *"#000000"*) ;; *) fail "window is not showing its background" ;; esac

# --- further checks of the running game go here ---

# Wine takes the keyboard once the window is clicked; Alt is held across F4 as a person would.
xdotool mousemove $((X + 400)) $((Y + 300)) click 1
sleep 0.3
xdotool keydown alt
sleep 0.2
xdotool key F4
sleep 0.2
xdotool keyup alt
for _ in $(seq 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "still running after Alt+F4"
rc=0
wait "$pid" || rc=$?
echo "exit code $rc"
exit "$rc"
