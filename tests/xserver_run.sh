#!/usr/bin/env bash
# Runs a command in an X server of its own (smoke_xserver), which ends with it; the command's status is the
# script's. Usage: xserver_run.sh SCREEN [SERVER_ARG...] -- COMMAND [ARG...]   (SCREEN: 1024x768x24)
set -euo pipefail
# shellcheck source=tests/smoke_lib.sh
source "$(dirname "$(readlink -f "$0")")/smoke_lib.sh"
args=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  args+=("$1")
  shift
done
[ $# -gt 1 ] || { echo "usage: xserver_run.sh SCREEN [SERVER_ARG...] -- COMMAND [ARG...]" >&2; exit 2; }
shift
log=$(mktemp)
trap 'kill -9 "$xpid" 2>/dev/null || true; rm -f "$log"' EXIT
smoke_xserver "$log" "${args[@]}"
rc=0
"$@" || rc=$?
kill -TERM "$xpid"
wait "$xpid" || true
exit "$rc"
