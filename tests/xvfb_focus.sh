#!/usr/bin/env bash
# The keyboard after another program took it and went, in a real X server: without a window manager (the
# default) the focus is then nobody's, and a click on the game must take it back, so that F1 opens the help.
# With a window manager (a fourth argument, openbox, for a run by hand) the focus is its business and F1
# opens the help all the same.
# Usage: xvfb_focus.sh GAME DATA_DIR FOCUS_THIEF [WINDOW_MANAGER]
set -euo pipefail
game=$(readlink -f "$1")
data=$(readlink -f "$2")
thief=$(readlink -f "$3")
wm=${4:-}
run=$(mktemp -d)
xpid=''
wmpid=''
pid=''
cleanup() {
  local status=$?
  if [ "$status" != 0 ] && [ -s "$run/out.log" ]; then
    echo "the game's output:"
    cat "$run/out.log"
  fi
  for p in "$pid" "$wmpid" "$xpid"; do [ -z "$p" ] || kill -9 "$p" 2>/dev/null || true; done
  rm -rf "$run"
}
trap cleanup EXIT
for f in clp wav music vrel.cfg help.dat; do ln -s "$data/$f" "$run/$f"; done
# shellcheck source=tests/smoke_lib.sh
source "$(dirname "$(readlink -f "$0")")/smoke_lib.sh"
export SMOKE_NAME="focus${wm:+ with $wm}"
cd "$run"

smoke_xserver xvfb.log 1024x768x24
if [ -n "$wm" ]; then
  "$wm" >wm.log 2>&1 &
  wmpid=$!
  _wm_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  smoke_until 10 _wm_runs || smoke_fail "$wm did not start"
fi

GLIMMERHOLD_NO_DIALOGS=1 SDL_AUDIODRIVER=dummy "$game" >out.log 2>&1 </dev/null &
pid=$!
smoke_window 20
smoke_game_screen 20
"$thief" || smoke_fail "the other program found no display"
if [ -z "$wm" ]; then
  xdotool getwindowfocus >/dev/null 2>&1 && smoke_fail "the other program left the focus to a window"
  echo "the other program's window went: the focus is nobody's"
fi
mkdir shots
smoke_board shots/before.ppm
# The top strip: a press and a release there without a move do nothing else.
xdotool mousemove $((X + 400)) $((Y + 5)) click 1
# The key only after the focus moved: sent before, it would go where the focus was.
_focus_is_game() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ]; }
smoke_until 10 _focus_is_game || smoke_fail "a click on the game did not give it the focus"
echo "clicked on the game: the focus is the game's"
xdotool key F1
smoke_until 10 _smoke_board_changed shots || smoke_fail "F1 after a click on the game did not open the help"
echo "F1 opened the help"
kill -TERM "$pid"
smoke_wait_exit 10 "SIGTERM"
pid=''
[ "$rc" = 0 ] || smoke_fail "exit $rc after SIGTERM"
for p in "$wmpid" "$xpid"; do [ -z "$p" ] || { kill -TERM "$p"; wait "$p" || true; }; done
wmpid='' xpid=''
