#!/usr/bin/env bash
# Starts the game in a real X server in a scratch folder linked to the generated data, waits for the game
# screen (800 x 600, after the intro), clicks a colour button, checks that the board area changed between two
# screenshots, closes it with Alt+F4 and expects exit code 0 and a written "vrel.dat". Then starts it twice
# more and ends it with SIGHUP (its terminal closed) and SIGTERM: each must end it through its shutdown save.
# The window carries the data's icon (_NET_WM_ICON, at the icon file's size) and the desktop entry's class.
# Usage: xvfb_smoke.sh GAME DATA_DIR DESKTOP_ENTRY [OUT_DIR]
set -euo pipefail
game=$(readlink -f "$1")
data=$(readlink -f "$2")
desktop=$(readlink -f "$3")
out=${4:-}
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
for f in clp wav music vrel.cfg help.dat glimmerhold.bmp; do ln -s "$data/$f" "$run/$f"; done
# The icon's size from its file's header (32-bit little-endian width and height at 18 and 22), and the class
# the desktop entry expects.
read -r icon_w icon_h < <(od -An -t u4 -j 18 -N 8 "$data/glimmerhold.bmp")
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$wm_class" ] || { echo "no StartupWMClass in $desktop"; exit 1; }
# Starts the game and waits for its game screen: sets pid, wid and the window's geometry.
cat >"$run/start_game.sh" <<'EOF_START'
source "$SMOKE_LIB"
"$GAME" >> "$OUT/game.log" 2>&1 &
pid=$!
smoke_window 20
smoke_game_screen 20
EOF_START
export GAME="$game" OUT="$out" SDL_AUDIODRIVER=dummy START="$run/start_game.sh" SMOKE_NAME="xvfb smoke"
export ICON_SIZE="$icon_w, $icon_h" ICON_VALUES=$((2 + icon_w * icon_h)) WM_CLASS="\"$wm_class\", \"$wm_class\""
export SMOKE_LIB
SMOKE_LIB="$(dirname "$(readlink -f "$0")")/smoke_lib.sh"
xrun="$(dirname "$(readlink -f "$0")")/xserver_run.sh"
: >"$out/game.log"
cd "$run"
"$xrun" 1024x768x24 -- bash -euo pipefail -c '
  source "$START"
  icon=$(xprop -id "$wid" -notype 32c _NET_WM_ICON)
  [[ $icon == "_NET_WM_ICON = $ICON_SIZE, "* ]] || smoke_fail "the window icon: ${icon:0:60}"
  values=$(tr -cd , <<<"$icon" | wc -c)
  [ $((values + 1)) = "$ICON_VALUES" ] || smoke_fail "the window icon has $((values + 1)) values, want $ICON_VALUES"
  class=$(xprop -id "$wid" -notype WM_CLASS)
  [ "$class" = "WM_CLASS = $WM_CLASS" ] || smoke_fail "the window class: $class, want $WM_CLASS"
  echo "window icon ${ICON_SIZE/, / x }, class $WM_CLASS"
  smoke_play_colour "$OUT" 1.5
  xdotool windowfocus "$wid" 2>/dev/null || true
  xdotool key --clearmodifiers alt+F4
  smoke_wait_exit 10 "Alt+F4"
  echo "exit code $rc"
  exit $rc
'
[ -s vrel.dat ] || { echo "vrel.dat not written"; exit 1; }
echo "vrel.dat written"

for sig in HUP TERM; do
  SIG=$sig "$xrun" 1024x768x24 -- bash -euo pipefail -c '
    source "$START"
    cp vrel.dat vrel.dat.before
    kill -s "$SIG" $pid
    smoke_wait_exit 10 "SIG$SIG"
    echo "SIG$SIG: exit code $rc"
    [ $rc = 0 ] || exit 1
    if cmp -s vrel.dat vrel.dat.before; then echo "SIG$SIG: no shutdown save"; exit 1; fi
    echo "SIG$SIG: saved at shutdown"
  '
done
