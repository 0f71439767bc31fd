#!/usr/bin/env bash
# Starts the game with a FIFO in place of a shared picture (clp/bg0.clp). Opening a FIFO for reading waits
# for a writer, so a reader that opens it as a file hangs the start for ever; the game must treat it as the
# missing file it stands for: "Error: file clp/bg0.clp not found!" and exit status 255, at once.
# Usage: fifo_start.sh GAME DATA_DIR
set -euo pipefail
game=$(readlink -f "$1")
data=$(readlink -f "$2")
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
for f in wav music vrel.cfg help.dat; do ln -s "$data/$f" "$run/$f"; done
mkdir -p "$run/clp"
for f in "$data"/clp/*; do ln -s "$f" "$run/clp/"; done
rm "$run/clp/bg0.clp"
mkfifo "$run/clp/bg0.clp"
cd "$run"
rc=0
GLIMMERHOLD_NO_DIALOGS=1 SDL_AUDIODRIVER=dummy "$(dirname "$(readlink -f "$0")")/xserver_run.sh" 1024x768x24 -- \
  timeout -s KILL 30 "$game" >out.log 2>&1 </dev/null || rc=$?
if [ "$rc" -ne 255 ] || ! grep -q "^Error: file clp/bg0.clp not found!$" out.log; then
  echo "exit $rc (137: still running after 30 s)"
  cat out.log
  exit 1
fi
