#!/usr/bin/env bash
# Runs one test with a temp folder (TMPDIR) of its own and removes the folder when the test has ended,
# however it ended. ctest ends a test at its limit with SIGKILL to every process it started, this script
# with them, so the removal waits outside that tree: a process reparented away from it takes a lock on the
# folder that the test's processes hold until the last of them is gone. A test that ends by itself and
# leaves anything in the folder fails, naming it.
#   tests/case_tmp.sh COMMAND [ARG...]
set -euo pipefail
dir=$(mktemp -d "${TMPDIR:-/tmp}/case.XXXXXX")
# As open as the system's own: some tests act as an unprivileged user inside it.
chmod 1777 "$dir"
exec {lock}<"$dir"
flock "$lock"
# In a session of its own, so that an interrupt for the test's process group (Ctrl+C) does not reach it.
(
  exec {lock}<&-
  setsid flock "$dir" rm -rf -- "$dir" </dev/null >/dev/null 2>&1 &
)
rc=0
TMPDIR=$dir "$@" || rc=$?
left=$(find "$dir" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort)
if [ -n "$left" ] && [ "$rc" = 0 ]; then
  echo "left in the temp folder by $*:"
  sed 's/^/  /' <<<"$left"
  rc=1
fi
rm -rf -- "$dir"
exit "$rc"
