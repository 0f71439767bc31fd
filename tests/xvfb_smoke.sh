#!/usr/bin/env bash
# Starts the game in a real X server in a scratch folder linked to the generated data, waits for the game
# screen (800 x 600, after the intro), clicks a colour button, checks that the board area changed between two
# screenshots, closes it with Alt+F4 and expects exit code 0 and a written "vrel.dat". Then starts it twice
# more and ends it with SIGHUP (its terminal closed) and SIGTERM: each must end it through its shutdown save.
# Usage: xvfb_smoke.sh GAME DATA_DIR OUT_DIR
set -euo pipefail
game=$(readlink -f "$1")
data=$(readlink -f "$2")
out=$3
mkdir -p "$out"
out=$(readlink -f "$out")
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
for f in clp wav music vrel.cfg help.dat; do ln -s "$data/$f" "$run/$f"; done
# Starts the game and waits for its game screen: sets pid and wid.
cat >"$run/start_game.sh" <<'EOF_START'
"$GAME" >> "$OUT/game.log" 2>&1 &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^Glimmerhold$" | head -n 1)
[ -n "$wid" ] || { echo "no window"; kill $pid; exit 1; }
# The intro (400 x 400) hands over to the game screen.
for _ in $(seq 200); do
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] && break
  sleep 0.1
done
[ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || { echo "no game screen"; kill $pid; exit 1; }
sleep 1
EOF_START
export GAME="$game" OUT="$out" SDL_AUDIODRIVER=dummy START="$run/start_game.sh"
: >"$out/game.log"
cd "$run"
xvfb-run -a -s "-screen 0 1024x768x24" bash -euo pipefail -c '
  source "$START"
  # The window is centred again after it grows; a slow build may not have moved it when the size changed.
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  echo "window $wid at $X,$Y size ${WIDTH}x$HEIGHT"
  import -window root "$OUT/before.png"
  # The colour buttons of the first player (left column, from the generated board section); a colour in use is refused,
  # so go down the column until the board changes.
  changed=0
  for b in "23 392" "39 414" "51 438" "66 461" "80 484" "95 507"; do
    set -- $b
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1
    sleep 1.5
    import -window root "$OUT/after.png"
    diff=$(compare -metric AE -crop "560x480+$((X + 120))+$((Y + 60))" "$OUT/before.png" "$OUT/after.png" null: 2>&1 || true)
    echo "clicked at $1,$2: $diff pixels differ on the board"
    case "$diff" in 0|"") ;; *) changed=1; break;; esac
  done
  [ $changed = 1 ] || { echo "the board did not change"; kill $pid; exit 1; }
  xdotool windowfocus "$wid" 2>/dev/null || true
  xdotool key --clearmodifiers alt+F4
  for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "still running after Alt+F4"; kill $pid; exit 1; fi
  rc=0; wait $pid || rc=$?
  echo "exit code $rc"
  exit $rc
'
[ -s vrel.dat ] || { echo "vrel.dat not written"; exit 1; }
echo "vrel.dat written"

for sig in HUP TERM; do
  SIG=$sig xvfb-run -a -s "-screen 0 1024x768x24" bash -euo pipefail -c '
    source "$START"
    cp vrel.dat vrel.dat.before
    kill -s "$SIG" $pid
    for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    if kill -0 $pid 2>/dev/null; then echo "still running after SIG$SIG"; kill -9 $pid; exit 1; fi
    rc=0; wait $pid || rc=$?
    echo "SIG$SIG: exit code $rc"
    [ $rc = 0 ] || exit 1
    if cmp -s vrel.dat vrel.dat.before; then echo "SIG$SIG: no shutdown save"; exit 1; fi
    echo "SIG$SIG: saved at shutdown"
  '
done
