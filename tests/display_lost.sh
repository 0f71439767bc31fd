#!/usr/bin/env bash
# Ends the X server under a game on its game screen, after a move. The game must end by itself within a few
# seconds with status 1, saying on standard error that the connection to the display was lost (before, it
# went on spinning on the dead connection for ever and no longer heeded SIGTERM).
# Usage: display_lost.sh GAME DATA_DIR
set -euo pipefail
game=$(readlink -f "$1")
data=$(readlink -f "$2")
run=$(mktemp -d)
xpid=''
pid=''
cleanup() {
  local status=$?
  if [ "$status" != 0 ]; then
    [ ! -s "$run/out.log" ] || { echo "the game's output:"; cat "$run/out.log"; }
    [ ! -s "$run/xvfb.log" ] || { echo "the X server's output:"; cat "$run/xvfb.log"; }
    if [ -n "$xpid" ] && [[ "$(ps -o stat= -p "$xpid" 2>/dev/null || echo Z)" == Z* ]]; then
      echo "the X server had ended by itself"
    fi
  fi
  [ -z "$pid" ] || kill -9 "$pid" 2>/dev/null || true
  [ -z "$xpid" ] || kill -9 "$xpid" 2>/dev/null || true
  rm -rf "$run"
}
trap cleanup EXIT
for f in clp wav music vrel.cfg help.dat; do ln -s "$data/$f" "$run/$f"; done
# shellcheck source=tests/smoke_lib.sh
source "$(dirname "$(readlink -f "$0")")/smoke_lib.sh"
SMOKE_NAME="display lost"
cd "$run"

# A server of its own on a display number it picks itself, written to fd 3 once it takes connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>display 2>xvfb.log &
xpid=$!
_display_known() { grep -q '^[0-9]' display; }
smoke_until 10 _display_known || {
  cat xvfb.log
  smoke_fail "no X server after 10 s"
}
display=":$(head -n 1 display)"
export DISPLAY=$display
_server_answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }
smoke_until 10 _server_answers || smoke_fail "the X server on $display does not answer"

GLIMMERHOLD_NO_DIALOGS=1 SDL_AUDIODRIVER=dummy "$game" >out.log 2>&1 </dev/null &
pid=$!
smoke_window 20
smoke_game_screen 20
mkdir shots
smoke_play_colour shots 3

kill -TERM "$xpid"
_server_gone() { ! kill -0 "$xpid" 2>/dev/null; }
smoke_until 10 _server_gone || smoke_fail "the X server still runs 10 s after SIGTERM"
wait "$xpid" || true
xpid=''
echo "X server $display ended"
smoke_until 5 _smoke_ended || smoke_fail "still running 5 s after its X server ended"
rc=0
wait "$pid" || rc=$?
pid=''
message="Error: lost the connection to the display $display"
if [ "$rc" -ne 1 ] || ! grep -qxF "$message" out.log; then
  echo "exit $rc, expected 1 and \"$message\""
  exit 1
fi
echo "exit $rc: $message"
