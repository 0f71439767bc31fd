#!/usr/bin/env bash
# The pointer as a player moves it with synthetic (XTEST) input in a real X server: the help's scroll thumb
# drags its text; the full-screen button makes the window cover the screen, and a click on that button where
# it is drawn there brings the 800 x 600 window back; a click after that still lands where it was aimed (the
# help button opens the help); the top strip drags the window three times running. Then full screen is left
# on at the close, and the next start comes up covering the screen with its button in reach the same way.
# Without a window manager (the default) nobody carries out a full-screen request: the game must take the
# screen itself.
# Usage: xvfb_pointer.sh GAME DATA_DIR [OUT_DIR [WINDOW_MANAGER]]   (OUT_DIR "" for none)
set -euo pipefail
game=$(readlink -f "$1")
data=$(readlink -f "$2")
out=${3:-}
wm=${4:-}
run=$(mktemp -d)
# The game's output goes with the folder: shown when the test fails.
ended() {
  local rc=$?
  [ "$rc" = 0 ] || [ ! -s "${out:-}/game.log" ] || { echo "the game's output (last lines):"; tail -n 40 "$out/game.log"; }
  rm -rf "$run"
}
trap ended EXIT
# The pictures and logs stay in OUT_DIR when one is named (a run by hand); by default they go with the temp
# folder of the run, so that two runs in one build keep apart.
out=${out:-$run/out}
mkdir -p "$out"
out=$(readlink -f "$out")
for f in clp wav music vrel.cfg help.dat; do ln -s "$data/$f" "$run/$f"; done
export GAME="$game" OUT="$out" WM="$wm" SDL_AUDIODRIVER=dummy SW=1280 SH=1024
: >"$out/game.log"
cd "$run"
"$(dirname "$(readlink -f "$0")")/xserver_run.sh" "${SW}x${SH}x24" -- bash -euo pipefail -c '
  if [ -n "$WM" ]; then
    "$WM" > "$OUT/wm.log" 2>&1 &
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do sleep 0.1; done
  fi
  fail() { echo "$1"; kill $pid 2>/dev/null || true; exit 1; }
  geometry() { eval "$(xdotool getwindowgeometry --shell "$wid")"; }
  # Waits until the window is at X,Y of size W x H (any place when X is "-"), up to 20 s.
  wait_for() {
    for _ in $(seq 200); do
      geometry
      if [ "$WIDTH" = "$3" ] && [ "$HEIGHT" = "$4" ] && { [ "$1" = - ] || { [ "$X" = "$1" ] && [ "$Y" = "$2" ]; }; }; then
        return 0
      fi
      sleep 0.1
    done
    return 1
  }
  start() {
    "$GAME" >> "$OUT/game.log" 2>&1 &
    pid=$!
    wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^Glimmerhold$" | head -n 1)
    [ -n "$wid" ] || fail "no window"
  }
  # Covering the screen, the 800 x 600 picture is scaled to fit and centred: a point of it on the screen.
  scaled() {
    if [ $((SW * 600)) -le $((SH * 800)) ]; then
      w=$SW h=$((SW * 600 / 800))
    else
      w=$((SH * 800 / 600)) h=$SH
    fi
    sx=$(((SW - w) / 2 + $1 * w / 800)) sy=$(((SH - h) / 2 + $2 * h / 600))
  }
  # The full-screen button (731..755 x 9..31, below the strip) clicked where it is drawn in full screen,
  # then the window must be 800 x 600 again.
  leave_full_screen() {
    scaled 735 20
    xdotool mousemove $sx $sy click 1
    wait_for - - 800 600 || fail "$1: the full-screen button where it is drawn did not bring the window back ($X,$Y ${WIDTH}x$HEIGHT)"
    echo "$1: back in a window: $X,$Y ${WIDTH}x$HEIGHT"
  }
  close_game() {
    xdotool windowfocus "$wid" 2>/dev/null || true
    xdotool key --clearmodifiers alt+F4
    for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    kill -0 $pid 2>/dev/null && fail "still running after Alt+F4"
    rc=0; wait $pid || rc=$?
    echo "exit code $rc"
    [ $rc = 0 ] || exit $rc
  }

  start
  wait_for - - 800 600 || fail "no game screen"
  sleep 1
  # Presses at (x, y) of the window, moves the pointer by (dx, dy) in two steps, releases. The second step
  # puts the pointer at the same place in the window as the first when a drag moves the window.
  drag() {
    geometry
    xdotool mousemove $((X + $1)) $((Y + $2)) sleep 0.2 mousedown 1 sleep 0.2 \
      mousemove $((X + $1 + $3 / 2)) $((Y + $2 + $4 / 2)) sleep 0.3 \
      mousemove $((X + $1 + $3)) $((Y + $2 + $4)) sleep 0.3 mouseup 1
    sleep 0.3
  }
  # Pixels that differ between two screenshots in a block of the window (w h x y).
  differ() {
    compare -metric AE -crop "$3x$4+$((X + $5))+$((Y + $6))" "$1" "$2" null: 2>&1 || true
  }

  # The help first, while the window sits where it opened and the whole dialog is on the screen.
  xdotool windowfocus "$wid" 2>/dev/null || true
  xdotool key F1
  sleep 1.5
  geometry
  import -window root "$OUT/help_top.png"
  drag 633 140 0 150
  import -window root "$OUT/help_dragged.png"
  text=$(differ "$OUT/help_top.png" "$OUT/help_dragged.png" 480 400 140 100)
  thumb=$(differ "$OUT/help_top.png" "$OUT/help_dragged.png" 12 20 627 280)
  echo "help: $text pixels of text and $thumb of the track under the released pointer changed"
  case "$text" in 0|"") fail "the help text did not scroll";; esac
  case "$thumb" in 0|"") fail "the thumb did not follow the pointer";; esac
  xdotool key Escape
  sleep 1

  # Full screen by its button, and back by the same button where it is drawn now.
  geometry
  xdotool mousemove $((X + 735)) $((Y + 20)) click 1
  wait_for 0 0 $SW $SH || fail "full screen does not cover the screen: $X,$Y ${WIDTH}x$HEIGHT"
  echo "full screen: $X,$Y ${WIDTH}x$HEIGHT"
  sleep 0.5
  import -window root "$OUT/full_screen.png"
  leave_full_screen "the button"
  sleep 1
  geometry
  import -window root "$OUT/windowed.png"
  xdotool mousemove $((X + 687)) $((Y + 20)) click 1
  sleep 1.5
  import -window root "$OUT/help_again.png"
  shown=$(differ "$OUT/windowed.png" "$OUT/help_again.png" 400 300 200 150)
  echo "help button: $shown pixels changed"
  case "$shown" in 0|"") fail "the click after full screen went elsewhere";; esac
  xdotool key Escape
  sleep 0.5

  # The strip, three drags running: each moves the window by what the pointer moved.
  for step in 1 2 3; do
    geometry
    x0=$X y0=$Y
    drag 200 5 60 30
    geometry
    echo "drag $step: window from $x0,$y0 to $X,$Y"
    [ "$X" = $((x0 + 60)) ] && [ "$Y" = $((y0 + 30)) ] || fail "the window did not follow the pointer"
  done

  # Full screen left on at the close is saved; the next start comes up in it, with its button in reach.
  geometry
  xdotool mousemove $((X + 735)) $((Y + 20)) click 1
  wait_for 0 0 $SW $SH || fail "full screen again: $X,$Y ${WIDTH}x$HEIGHT"
  close_game
  start
  wait_for 0 0 $SW $SH || fail "the start with full screen saved does not cover the screen: $X,$Y ${WIDTH}x$HEIGHT"
  echo "started in full screen: $X,$Y ${WIDTH}x$HEIGHT"
  sleep 1
  import -window root "$OUT/started_full_screen.png"
  leave_full_screen "after the start"
  close_game
'
