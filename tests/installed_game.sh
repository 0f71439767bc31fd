#!/usr/bin/env bash
# The install as a player gets it: `cmake --install` of the build into a staging root under another prefix
# than the configured one holds exactly the listed files, which pass their validators; the installed launcher
# links the installed data into the player's folder, taking up a save of ./run.sh as it is and leaving alone
# what the player put there; the menu entry of an install whose bin/ is not on the PATH starts that install's
# launcher; and, under Xvfb with a fresh HOME, the game started from the launcher reaches
# its game screen, saves in the player's folder, plays a move and restores it at the next start. The last
# start's screen is kept as OUT_DIR/installed-game.png when OUT_DIR is named (a run by hand).
# Usage: installed_game.sh BUILD_DIR STATE_DOC [OUT_DIR]
set -euo pipefail
build=$(readlink -f "$1")
state_doc=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# By default inside the temp folder of the run, so that two runs in one build keep apart.
out=${3:-$tmp/out}
mkdir -p "$out"
out=$(readlink -f "$out")

# A prefix with a blank in it: the launcher must quote every path it builds.
prefix="/opt/glimmer hold"
DESTDIR="$tmp/stage" cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" ||
  { cat "$tmp/install.log"; exit 1; }
tree="$tmp/stage$prefix"
bash "$here/../scripts/check-install-tree.sh" "$tree" "$build/dist/linux/install-files.txt" "$prefix"
launcher="$tree/$(grep -E '^[^/]+/glimmerhold$' "$build/dist/linux/install-files.txt")"
data="$tree/$(grep -E '/vrel\.cfg$' "$build/dist/linux/install-files.txt" | sed 's|/vrel\.cfg$||')"
entries=(clp help.dat music vrel.cfg wav)

fail() {
  echo "installed game: $*"
  [ ! -s "$tmp/game.log" ] || { echo "the launcher's and the game's output:"; cat "$tmp/game.log"; }
  exit 1
}

# Without a display the game ends at once (status 1, no window), after the launcher has linked the folder.
# Usage: launch_headless HOME [XDG_DATA_HOME]
launch_headless() {
  local rc=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$1" ${2:+XDG_DATA_HOME="$2"} GLIMMERHOLD_NO_DIALOGS=1 \
    SDL_AUDIODRIVER=dummy "$launcher" >>"$tmp/game.log" 2>&1 </dev/null || rc=$?
  [ "$rc" = 1 ] || fail "without a display the launcher ended with $rc, expected the game's 1"
}
# Each entry of the player's folder is a link to the installed data unless named as the player's own.
# Usage: expect_links FOLDER [OWN_ENTRY...]
expect_links() {
  local folder=$1 f
  shift
  for f in "${entries[@]}"; do
    if [[ " $* " == *" $f "* ]]; then
      [ ! -L "$folder/$f" ] || fail "$folder/$f: the player's own entry was replaced by a link"
    else
      [ "$(readlink "$folder/$f")" = "$data/$f" ] || fail "$folder/$f does not link to $data/$f"
    fi
  done
}

cd "$tmp"
# A folder as ./run.sh left it: links into a build folder that is gone, the save, and a help file and a
# music folder of the player's own.
player="$tmp/run sh home/.local/share/glimmerhold"
mkdir -p "$player/music"
for f in clp wav vrel.cfg; do ln -s "/gone/build/data/$f" "$player/$f"; done
echo "the player's own help" >"$player/help.dat"
echo "a save" >"$player/vrel.dat"
launch_headless "$tmp/run sh home"
expect_links "$player" help.dat music
[ "$(cat "$player/help.dat")" = "the player's own help" ] || fail "the player's help.dat was changed"
[ "$(cat "$player/vrel.dat")" = "a save" ] || fail "the save was changed"
echo "a folder of ./run.sh: its links point at the installed data, the save and the player's own files stay"
# XDG_DATA_HOME when absolute; a relative one is ignored.
launch_headless "$tmp/xdg home" "$tmp/xdg data"
expect_links "$tmp/xdg data/glimmerhold"
launch_headless "$tmp/relative home" "relative/data"
expect_links "$tmp/relative home/.local/share/glimmerhold"
[ ! -e relative ] || fail "a relative XDG_DATA_HOME was used"
echo "XDG_DATA_HOME: taken when absolute, ignored when relative"

# The menu entry of an install whose bin/ is not on the PATH starts that install's launcher: launched as a
# desktop launches it (GLib reads the entry), with only the system's folders on the PATH.
own="$tmp/own prefix"
rc=0
cmake --install "$build" --prefix "$own" >"$tmp/install.log" || { cat "$tmp/install.log"; exit 1; }
entry="$own/$(grep -E '/applications/glimmerhold\.desktop$' "$build/dist/linux/install-files.txt")"
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME HOME="$tmp/menu home" PATH=/usr/bin:/bin GLIMMERHOLD_NO_DIALOGS=1 \
  SDL_AUDIODRIVER=dummy gio launch "$entry" >"$tmp/menu.log" 2>&1 </dev/null || rc=$?
# gio returns once the launcher runs: without a display the game's last word is that it has no window.
for _ in $(seq 100); do
  ! grep -q "Can't create window" "$tmp/menu.log" || break
  sleep 0.1
done
cat "$tmp/menu.log" >>"$tmp/game.log"
[ "$rc" = 0 ] || fail "gio launch $entry ended with $rc"
data="$own/${data#"$tree/"}" expect_links "$tmp/menu home/.local/share/glimmerhold"
echo "the menu entry of a prefix off the PATH starts its launcher"

# The game from the launcher in a real X server, with a fresh HOME.
export HOME="$tmp/home" LAUNCHER="$launcher" STATE_DOC="$state_doc" OUT="$out" SHOTS="$tmp/shots" LOG="$tmp/game.log"
export SMOKE_LIB="$here/smoke_lib.sh" SMOKE_NAME="installed game" SDL_AUDIODRIVER=dummy GLIMMERHOLD_NO_DIALOGS=1
unset XDG_DATA_HOME
mkdir -p "$HOME" "$SHOTS"
: >"$tmp/game.log"
rc=0
# shellcheck disable=SC2016 # expanded by the inner shell
"$here/xserver_run.sh" 1024x768x24 -- bash -euo pipefail -c '
  source "$SMOKE_LIB"
  player="$HOME/.local/share/glimmerhold"
  start() {
    "$LAUNCHER" >>"$LOG" 2>&1 </dev/null &
    pid=$!
    smoke_window 20
    xdotool mousemove 0 0
    smoke_game_screen 20
  }
  close() {
    xdotool windowfocus "$wid" 2>/dev/null || true
    xdotool key --clearmodifiers alt+F4
    smoke_wait_exit 10 "Alt+F4"
    [ "$rc" = 0 ] || smoke_fail "exit code $rc after Alt+F4"
  }
  board_of() { "$STATE_DOC" "$player/vrel.dat" | grep "^gamestring=" || true; }
  # A close inside the move (a still look that fell in its wave or before the reply) saves it unfinished,
  # and the next start rightly finishes it: the board is taken from a save with the player to move.
  saved_at_rest() {
    local board
    board=$(board_of)
    [[ $board == *"\\tplayer=0\\n"* && $board == *"\\tstate=0\\n"* ]]
  }

  start
  close
  [ -s "$player/vrel.dat" ] || smoke_fail "no save in $player"
  echo "first start: game screen, closed, saved in $player"
  # The saved game comes back only with autosave on, which the options dialog sets.
  "$STATE_DOC" "$player/vrel.dat" | sed "s/^\(\s*\)Autosave=0$/\1Autosave=1/" >"$SHOTS/doc.txt"
  grep -q "^\s*Autosave=1$" "$SHOTS/doc.txt" || smoke_fail "no autosave option in the save"
  "$STATE_DOC" "$player/vrel.dat" - <"$SHOTS/doc.txt"

  start
  smoke_play_colour "$SHOTS" 3
  xdotool mousemove 0 0
  smoke_game_screen 20
  smoke_board_still 20
  close
  moved=$(board_of)
  [ -n "$moved" ] || smoke_fail "the save holds no board after a move"
  for _ in 1 2; do
    ! saved_at_rest || break
    echo "the close fell inside the move; once more"
    start
    smoke_board_still 20
    close
  done
  saved_at_rest || smoke_fail "no save with the player to move after three closes: $(board_of)"
  moved=$(board_of)

  start
  import -window root -crop "800x600+$X+$Y" +repage "$OUT/installed-game.png"
  close
  # A board that did not come back would be dealt afresh and saved so.
  [ "$(board_of)" = "$moved" ] || smoke_fail "the next start saved another board than the moved one"
  echo "next start: the moved board restored; screen in $OUT/installed-game.png"
' || rc=$?
[ "$rc" = 0 ] || fail "the game from the launcher failed"
