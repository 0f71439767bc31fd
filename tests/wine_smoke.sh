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
fail() {
  echo "wine smoke: $*"
  kill "$pid" 2>/dev/null || true
  exit 1
}
wid=$(timeout 60 xdotool search --sync --onlyvisible --name "^Glimmerhold$" | head -n 1) || true
[ -n "$wid" ] || fail "no window"
# The intro (400 x 400) hands over to the 800 x 600 game screen.
for _ in $(seq 300); do
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] && break
  sleep 0.1
done
echo "window $wid at $X,$Y size ${WIDTH}x$HEIGHT"
[ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || fail "no game screen"
sleep 1
cd "$run"
rm -f vrel.dat.before
[ -f vrel.dat ] && cp vrel.dat vrel.dat.before
import -window root "$out/before.png"
# The first player's colour buttons (left column); a colour in use is refused, so go down until the board
# changes.
changed=0
for b in "23 392" "39 414" "51 438" "66 461" "80 484" "95 507"; do
  set -- $b
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1
  sleep 2
  import -window root "$out/after.png"
  diff=$(compare -metric AE -crop "560x480+$((X + 120))+$((Y + 60))" "$out/before.png" "$out/after.png" null: 2>&1 || true)
  echo "clicked at $1,$2: $diff pixels differ on the board"
  case "$diff" in 0 | "") ;; *) changed=1; break ;; esac
done
[ $changed = 1 ] || fail "the board did not change"

# Wine takes the keyboard once the window is clicked; Alt is held across F4 as a person would.
xdotool mousemove $((X + 400)) $((Y + 20)) click 1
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
[ "$rc" = 0 ] || exit "$rc"
[ -s vrel.dat ] || { echo "vrel.dat not written"; exit 1; }
if [ -f vrel.dat.before ] && cmp -s vrel.dat vrel.dat.before; then echo "vrel.dat not rewritten"; exit 1; fi
rm -f vrel.dat.before
echo "vrel.dat written"
[ -z "$(ls -A elsewhere)" ] || { echo "the start folder was written: $(ls -A elsewhere)"; exit 1; }
