#!/usr/bin/env bash
# Runs a command with TMPDIR set to a new empty folder and fails if the command leaves anything in it: tests
# and fuzzers clean up after themselves. The folder is removed when it is empty.
#   scripts/no-temp-left.sh COMMAND [ARG...]
set -euo pipefail
tmp=$(mktemp -d)
# As open as the system's own: some tests act as an unprivileged user inside it.
chmod 1777 "$tmp"
rc=0
TMPDIR=$tmp "$@" || rc=$?
# A test killed at its limit has its folder removed just after (tests/case_tmp.sh): a moment for the last.
for _ in $(seq 20); do
  [ -n "$(find "$tmp" -mindepth 1 -maxdepth 1 -print -quit)" ] || break
  sleep 0.1
done
left=$(find "$tmp" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort)
if [ -n "$left" ]; then
  echo "left in the temp folder ($tmp) by: $*"
  sed 's/^/  /' <<<"$left"
  [ "$rc" -ne 0 ] || rc=1
else
  rmdir "$tmp"
fi
exit "$rc"
