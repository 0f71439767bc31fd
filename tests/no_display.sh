#!/usr/bin/env bash
# Starts the game without a display: with no video driver named, and with each driver that shows nothing to a
# person named. Each run must end by itself with status 1 (a window that cannot be created is a failure to
# whoever started the game), saying "Error: Can't create window".
# Usage: no_display.sh GAME DATA_DIR
set -euo pipefail
game=$(readlink -f "$1")
data=$(readlink -f "$2")
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
for f in clp wav music vrel.cfg help.dat; do ln -s "$data/$f" "$run/$f"; done
cd "$run"
failed=0
for driver in "" offscreen dummy; do
  rc=0
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER="$driver" SDL_AUDIODRIVER=dummy \
    timeout 60 "$game" >out.log 2>&1 </dev/null || rc=$?
  if [ "$rc" -ne 1 ] || ! grep -q "^Error: Can't create window$" out.log; then
    echo "driver '${driver:-none named}': exit $rc (124: still running after 60 s)"
    cat out.log
    failed=1
  fi
done
exit "$failed"
