#!/usr/bin/env bash
# One game per folder. A second start in the folder of a running game says so on standard error and ends at
# once with status 3, the save's bytes and the folder as they were; once the first is killed (SIGKILL, no
# shutdown of its own) the next start plays; games in two folders run side by side. Each game that plays is
# ended with SIGTERM, which must end it normally (status 0).
# Usage: one_copy.sh GAME DATA_DIR
set -euo pipefail
game=$(readlink -f "$1")
data=$(readlink -f "$2")
root=$(mktemp -d)
xpid=''
pids=()
cleanup() {
  local status=$?
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  if [ "$status" != 0 ]; then
    for f in "$root"/*.log; do [ ! -s "$f" ] || { echo "$(basename "$f"):"; cat "$f"; }; done
  fi
  [ -z "$xpid" ] || kill -9 "$xpid" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
# shellcheck source=tests/smoke_lib.sh
source "$(dirname "$(readlink -f "$0")")/smoke_lib.sh"
SMOKE_NAME="one copy"
for d in a b; do
  mkdir "$root/$d"
  for f in clp wav music vrel.cfg help.dat; do ln -s "$data/$f" "$root/$d/$f"; done
done
smoke_xserver "$root/xvfb.log" 1024x768x24
export GLIMMERHOLD_NO_DIALOGS=1 SDL_AUDIODRIVER=dummy

# Starts a game in a folder and waits for its game screen; sets pid.
start() {
  (cd "$root/$1" && exec "$game" >>"$root/$1.log" 2>&1 </dev/null) &
  pid=$!
  pids+=("$pid")
  smoke_window 20
  smoke_game_screen 20
}

_windows() {
  [ "$(xdotool search --onlyvisible --name '^Glimmerhold$' 2>/dev/null | wc -l)" = "$1" ]
}

# Ends the game pid with SIGTERM; it must end normally.
stop() {
  kill -TERM "$pid"
  smoke_wait_exit 10 "SIGTERM"
  [ "$rc" = 0 ] || smoke_fail "exit code $rc after SIGTERM"
}

start a
first=$pid
cp "$root/a/vrel.dat" "$root/vrel.dat.before"
listing() { (cd "$root/a" && find . -printf '%p %s %T@ %i\n' | sort); }
before=$(listing)

rc=0
(cd "$root/a" && exec timeout 20 "$game" >"$root/second.out" 2>"$root/second.err" </dev/null) || rc=$?
[ "$rc" = 3 ] || smoke_fail "the second copy ended with $rc, want 3 (124: still running after 20 s)"
want="Glimmerhold is already running in $root/a. Close it before starting another there."
[ "$(cat "$root/second.err")" = "$want" ] || smoke_fail "the second copy said: $(cat "$root/second.err")"
[ ! -s "$root/second.out" ] || smoke_fail "the second copy wrote to standard output"
cmp -s "$root/a/vrel.dat" "$root/vrel.dat.before" || smoke_fail "the second copy changed vrel.dat"
[ "$(listing)" = "$before" ] || smoke_fail "the second copy changed the folder: $(diff <(echo "$before") <(listing))"
_windows 1 || smoke_fail "not one window while the second copy was refused"
echo "second copy: exit $rc, said: $want"

kill -KILL "$first"
wait "$first" 2>/dev/null || true
smoke_until 10 _windows 0 || smoke_fail "the killed game's window stayed"
start a
echo "after SIGKILL: a new start in the same folder plays"
in_a=$pid
start b
smoke_until 10 _windows 2 || smoke_fail "not two windows for the games in two folders"
kill -0 "$in_a" || smoke_fail "the game in the first folder ended when one started in the second"
echo "two folders: both games play"
stop
pid=$in_a
stop
