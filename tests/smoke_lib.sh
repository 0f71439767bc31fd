# shellcheck shell=bash
# Steps the smoke tests share (sourced, not run): find the game's window, wait for its game screen, click
# the first player's colour buttons until the board changes, wait for the game to end. Every wait polls for
# what it waits for and, when its time is up, fails with a message that names it. The caller sets pid to
# the game's process; SMOKE_NAME, when set, starts every failure message.

# Ends the game and the script with a message.
smoke_fail() {
  echo "${SMOKE_NAME:+$SMOKE_NAME: }$*"
  [ -z "${pid:-}" ] || kill -9 "$pid" 2>/dev/null || true
  [ -z "${SMOKE_SHOTS:-}" ] || rm -rf "$SMOKE_SHOTS"
  exit 1
}

# Milliseconds since the epoch.
_smoke_now() {
  local us=${EPOCHREALTIME/[.,]/}
  echo $((us / 1000))
}

# Runs a command every 0.1 s until it succeeds; returns 1 once the seconds given (a fraction allowed) have
# passed, after one last try. Usage: smoke_until SECONDS COMMAND [ARG...]
smoke_until() {
  local whole=${1%.*} frac=000
  [[ $1 != *.* ]] || frac=${1#*.}000
  local end=$(($(_smoke_now) + ${whole:-0} * 1000 + 10#${frac:0:3}))
  shift
  until "$@"; do
    [ "$(_smoke_now)" -lt "$end" ] || return 1
    sleep 0.1
  done
}

_smoke_alive() {
  kill -0 "$pid" 2>/dev/null || smoke_fail "the game ended while the test waited for $1"
}

# Starts an X server of its own (Xvfb) on a display number it picks itself and waits until it takes
# connections: it writes the number down a pipe then. The wait has no bound of its own (the test's limit is
# it); a server that ends first fails the test with its output. Sets xpid, exports DISPLAY; the server's
# output is appended to LOG. Usage: smoke_xserver LOG SCREEN [SERVER_ARG...]   (SCREEN: 1024x768x24)
# shellcheck disable=SC2034 # xpid is for the caller
smoke_xserver() {
  local log=$1 screen=$2 ready number=''
  shift 2
  exec {ready}< <(exec Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>&1 >/dev/null 2>>"$log")
  xpid=$!
  read -r -u "$ready" number || true
  exec {ready}<&-
  if [[ $number != [0-9]* ]]; then
    echo "${SMOKE_NAME:+$SMOKE_NAME: }the X server ended before it took connections:"
    cat "$log"
    exit 1
  fi
  export DISPLAY=":$number"
}

# Sets X, Y, WIDTH and HEIGHT from the window wid.
smoke_geometry() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
}

# The board area of the screen (560 x 480 from 120,60 of the window) into a PPM file, which is quick to
# write and to compare byte for byte.
smoke_board() {
  import -window root -crop "560x480+$((X + 120))+$((Y + 60))" +repage "$1"
}

_smoke_window_shown() {
  _smoke_alive "its window"
  wid=$(xdotool search --onlyvisible --name "^Glimmerhold$" 2>/dev/null | head -n 1) || true
  [ -n "$wid" ]
}

# Waits for the game's window to be shown and sets wid. Usage: smoke_window SECONDS
smoke_window() {
  smoke_until "$1" _smoke_window_shown || smoke_fail "no window after $1 s"
}

# At rest: 800 x 600 (the intro is 400 x 400), at the same place and with the same board as at the last look
# (the window is centred again after it grows, and a slow build draws late), and a board that is not one
# plain colour.
_smoke_at_rest() {
  _smoke_alive "its game screen"
  local last="$X,$Y ${WIDTH}x$HEIGHT"
  smoke_geometry
  [ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || return 1
  smoke_board "$SMOKE_SHOTS/rest.ppm"
  local same=0
  [ "$last" = "$X,$Y ${WIDTH}x$HEIGHT" ] && cmp -s "$SMOKE_SHOTS/rest.ppm" "$SMOKE_SHOTS/rest-last.ppm" && same=1
  mv "$SMOKE_SHOTS/rest.ppm" "$SMOKE_SHOTS/rest-last.ppm"
  [ $same = 1 ] && [ "$(convert "$SMOKE_SHOTS/rest-last.ppm" -format %k info:)" -gt 1 ]
}

# Waits for the game screen to be shown and at rest; sets X, Y, WIDTH and HEIGHT.
# Usage: smoke_game_screen SECONDS
smoke_game_screen() {
  SMOKE_SHOTS=$(mktemp -d)
  X='' Y='' WIDTH='' HEIGHT=''
  local ok=1
  smoke_until "$1" _smoke_at_rest || ok=0
  rm -rf "$SMOKE_SHOTS"
  [ $ok = 1 ] || smoke_fail "no game screen at rest after $1 s (window at $X,$Y size ${WIDTH}x$HEIGHT)"
  echo "window $wid at $X,$Y size ${WIDTH}x$HEIGHT"
}

# Waits until the board has stayed the same over a second. On a busy machine a still look of
# smoke_game_screen can fall inside a move whose frames come late or between the player's move and the
# computer's reply. Usage: smoke_board_still SECONDS
smoke_board_still() {
  local end=$(($(_smoke_now) + $1 * 1000))
  SMOKE_SHOTS=$(mktemp -d)
  smoke_board "$SMOKE_SHOTS/still.ppm"
  while sleep 1 && smoke_board "$SMOKE_SHOTS/now.ppm" && ! cmp -s "$SMOKE_SHOTS/still.ppm" "$SMOKE_SHOTS/now.ppm"; do
    _smoke_alive "the board to stay still"
    [ "$(_smoke_now)" -lt "$end" ] || smoke_fail "the board still changes $1 s after the move"
    mv "$SMOKE_SHOTS/now.ppm" "$SMOKE_SHOTS/still.ppm"
  done
  rm -rf "$SMOKE_SHOTS"
}

_smoke_board_changed() {
  _smoke_alive "the board to change"
  smoke_board "$1/after.ppm"
  ! cmp -s "$1/before.ppm" "$1/after.ppm"
}

# Clicks the first player's colour buttons (the left column, from the generated board section) one after
# the other until the board differs from its look before the first click, waiting up to SECONDS after each:
# a colour in use is refused and leaves the board as it is. Keeps before.png and after.png in OUT_DIR.
# Usage: smoke_play_colour OUT_DIR SECONDS
smoke_play_colour() {
  local out=$1 wait=$2 b diff
  import -window root "$out/before.png"
  smoke_board "$out/before.ppm"
  for b in "23 392" "39 414" "51 438" "66 461" "80 484" "95 507"; do
    # shellcheck disable=SC2086 # the two numbers of a place
    set -- $b
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1
    if smoke_until "$wait" _smoke_board_changed "$out"; then
      import -window root "$out/after.png"
      diff=$(compare -metric AE "$out/before.ppm" "$out/after.ppm" null: 2>&1 || true)
      echo "clicked at $1,$2: $diff pixels differ on the board"
      rm -f "$out/before.ppm" "$out/after.ppm"
      return 0
    fi
    echo "clicked at $1,$2: the board did not change within $wait s"
  done
  smoke_fail "the board did not change"
}

_smoke_ended() {
  ! kill -0 "$pid" 2>/dev/null
}

# Waits for the game to end after what was done to it, and sets rc to its exit code.
# shellcheck disable=SC2034 # rc is for the caller
# Usage: smoke_wait_exit SECONDS WHAT
smoke_wait_exit() {
  smoke_until "$1" _smoke_ended || smoke_fail "still running $1 s after $2"
  rc=0
  wait "$pid" || rc=$?
}
