#!/usr/bin/env bash
# Ends the X server under a game on its game screen, after three moves. The game must end by itself within a
# few seconds with status 1, saying on standard error that the connection to the display was lost (before, it
# went on spinning on the dead connection for ever and no longer heeded SIGTERM), and it must have saved the
# game as a close does (before, the moves were lost): the document holds the moved board, started again on a
# new server the game takes that board up (autosave is on), and a close then writes the same document.
# Prints the time from the server's kill to the game's end.
# Usage: display_lost.sh GAME DATA_DIR STATE_DOC
set -euo pipefail
game=$(readlink -f "$1")
data=$(readlink -f "$2")
state_doc=$(readlink -f "$3")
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

# A server of its own; the log is kept across both servers, so that a failure shows what each said.
start_server() {
  smoke_xserver xvfb.log 1024x768x24
  display=$DISPLAY
}

# Starts the game and waits for its game screen.
start_game() {
  GLIMMERHOLD_NO_DIALOGS=1 SDL_AUDIODRIVER=dummy "$game" >>out.log 2>&1 </dev/null &
  pid=$!
  smoke_window 20
  smoke_game_screen 20
}

# Waits for the board to rest after a move: the same board over a second.
at_rest() {
  xdotool mousemove 0 0
  smoke_game_screen 20
  smoke_board_still 20
}

# The saved game comes back at the next start only with autosave on.
"$state_doc" vrel.dat - <<'EOF_DOC'
Game = {
	Options = {
		Autosave=1
		GameKind=0
		GameSpeed=2
		Level=0
		Music=1
		MusicVolume=65535
		NewGameNeeded=0
		Paused=0
		PlayerName=""
		Score=0
		Skins=[23 16 18 29 3 6 13 19 2]
		Sound=1
		SoundVolume=65535
		WindowMode=0
	}
	Scores = {
		Table=""
	}
}
EOF_DOC

# The board of the game in a document's text.
board_of() { grep '^gamestring=' "$1" || true; }

start_server
start_game
mkdir shots
# What the start wrote: the board as dealt.
"$state_doc" vrel.dat >dealt.txt
for _ in 1 2 3; do
  smoke_play_colour shots 3
  at_rest
done

kill -TERM "$xpid"
killed=$(_smoke_now)
# Polled finely: the time to the end is reported.
_ended_soon() {
  local end=$(($(_smoke_now) + 5000))
  while kill -0 "$pid" 2>/dev/null; do
    [ "$(_smoke_now)" -lt "$end" ] || return 1
    sleep 0.01
  done
}
_ended_soon || smoke_fail "still running 5 s after its X server was killed"
ended=$(_smoke_now)
rc=0
wait "$pid" || rc=$?
pid=''
_server_gone() { ! kill -0 "$xpid" 2>/dev/null; }
smoke_until 10 _server_gone || smoke_fail "the X server still runs 10 s after SIGTERM"
wait "$xpid" || true
xpid=''
echo "X server $display killed; the game ended $((ended - killed)) ms later"
message="Error: lost the connection to the display $display"
if [ "$rc" -ne 1 ] || ! grep -qxF "$message" out.log; then
  echo "exit $rc, expected 1 and \"$message\""
  exit 1
fi
echo "exit $rc: $message"
"$state_doc" vrel.dat >lost.txt || smoke_fail "the document after the lost display does not read"
[ -n "$(board_of lost.txt)" ] || smoke_fail "the document after the lost display holds no board"
[ "$(board_of lost.txt)" != "$(board_of dealt.txt)" ] || smoke_fail "the document after the lost display holds the board as dealt"
echo "the document holds the moved board"

# The same game on a new server, and a close saves what the lost display saved: a board that did not come
# back would be dealt afresh and saved so.
start_server
start_game
kill -TERM "$pid"
smoke_wait_exit 10 "SIGTERM"
pid=''
[ "$rc" = 0 ] || smoke_fail "SIGTERM: exit $rc"
"$state_doc" vrel.dat >closed.txt
diff lost.txt closed.txt || smoke_fail "the lost display saved another document than SIGTERM after it"
echo "SIGTERM after it saves the same document"
kill -TERM "$xpid"
wait "$xpid" || true
xpid=''
