#!/usr/bin/env bash
# Runs one test with a temp folder (TMPDIR) of its own and removes the folder when the test has ended,
# however it ended. ctest ends a test at its limit with SIGKILL to every process it started, this script
# with them, so the removal waits outside that tree: a process reparented away from it takes a lock on the
# folder that the test's processes hold until the last of them is gone. A test that ends by itself and
# leaves anything in the folder fails, naming it; one that leaves a process running fails, naming it, and
# the process is ended.
#   tests/case_tmp.sh COMMAND [ARG...]
set -euo pipefail
dir=$(mktemp -d "${TMPDIR:-/tmp}/case.XXXXXX")
# As open as the system's own: some tests act as an unprivileged user inside it.
chmod 1777 "$dir"
# Every process of the test carries this in its environment, also one that starts a session of its own and
# closes every descriptor (a daemon): so it is found when the test has ended.
marker=GH_CASE_TMP=$dir
# The processes that carry the marker, one "pid command" a line.
strays() {
  local file pid
  for file in $(grep -lzxF "$marker" /proc/[0-9]*/environ 2>/dev/null); do
    pid=${file#/proc/}
    pid=${pid%/environ}
    echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
  done
}
# Ends them: asked first, killed after a second.
end_strays() {
  local pids
  pids=$(strays | cut -d' ' -f1)
  [ -n "$pids" ] || return 0
  # shellcheck disable=SC2086 # one pid a word
  kill -TERM $pids 2>/dev/null || true
  for _ in $(seq 10); do
    [ -n "$(strays)" ] || return 0
    sleep 0.1
  done
  # shellcheck disable=SC2046 # one pid a word
  kill -KILL $(strays | cut -d' ' -f1) 2>/dev/null || true
}
exec {lock}<"$dir"
flock "$lock"
# In a session of its own, so that an interrupt for the test's process group (Ctrl+C) does not reach it,
# and without an outer test's marker, being none of its processes. Once the lock is free, a folder still
# there is a test's that was killed: what it left running without the lock is ended before the folder goes
# (flock makes a file of the name when it starts after the folder went: removed alike).
(
  exec {lock}<&-
  export -f strays end_strays
  env -u GH_CASE_TMP marker="$marker" dir="$dir" setsid flock "$dir" \
    bash -c '[ ! -d "$dir" ] || end_strays; rm -rf -- "$dir"' </dev/null >/dev/null 2>&1 &
)
rc=0
TMPDIR=$dir GH_CASE_TMP=$dir "$@" || rc=$?
# A process that is just ending has a moment.
for _ in $(seq 20); do
  running=$(strays)
  [ -n "$running" ] || break
  sleep 0.1
done
if [ -n "$running" ]; then
  echo "left running by $* (now ended):"
  sed 's/^/  /' <<<"$running"
  end_strays
  [ "$rc" != 0 ] || rc=1
fi
left=$(find "$dir" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort)
if [ -n "$left" ] && [ "$rc" = 0 ]; then
  echo "left in the temp folder by $*:"
  sed 's/^/  /' <<<"$left"
  rc=1
fi
rm -rf -- "$dir"
exit "$rc"
