#!/usr/bin/env bash
# The Windows game under Wine in the current X display: waits for the game screen after the intro, clicks a
# colour button and sees the board change, closes it with Alt+F4 and expects exit code 0 and "vrel.dat"
# written. The program sits in a scratch folder linked to the generated data, so DATA_DIR is never written,
# and is started from an empty folder beside it, as a shortcut with another "Start in" does: it must find
# its data and write its save beside itself, and leave the start folder empty.
# Usage: wine_smoke.sh GAME.exe DATA_DIR OUT_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$(readlink -f "$1")
data=$(readlink -f "$2")
out=$(mkdir -p "$3" && readlink -f "$3")
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
for f in clp wav music vrel.cfg help.dat; do ln -s "$data/$f" "$run/$f"; done
cp "$game" "$run/"
mkdir "$run/elsewhere"
cd "$run/elsewhere"
"$root/scripts/wine-run.sh" "$run/$(basename "$game")" >"$out/game.log" 2>&1 &
pid=$!
SMOKE_NAME="wine smoke"
source "$root/tests/smoke_lib.sh"
smoke_window 60
smoke_game_screen 30
cd "$run"
rm -f vrel.dat.before
[ -f vrel.dat ] && cp vrel.dat vrel.dat.before
smoke_play_colour "$out" 2

# Wine takes the keyboard once the window is clicked; Alt is held across F4 as a person would.
xdotool mousemove $((X + 400)) $((Y + 20)) click 1
sleep 0.3
xdotool keydown alt
sleep 0.2
xdotool key F4
sleep 0.2
xdotool keyup alt
smoke_wait_exit 15 "Alt+F4"
echo "exit code $rc"
[ "$rc" = 0 ] || exit "$rc"
[ -s vrel.dat ] || { echo "vrel.dat not written"; exit 1; }
if [ -f vrel.dat.before ] && cmp -s vrel.dat vrel.dat.before; then echo "vrel.dat not rewritten"; exit 1; fi
rm -f vrel.dat.before
echo "vrel.dat written"
[ -z "$(ls -A elsewhere)" ] || { echo "the start folder was written: $(ls -A elsewhere)"; exit 1; }
