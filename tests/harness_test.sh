#!/usr/bin/env bash
# The test harness on a small ctest project of its own: a case killed at its limit leaves nothing in the temp
# folder, a case that leaves a file or a process behind fails naming it and the process is ended
# (tests/case_tmp.sh); a case that reaches its limit among the others passes alone with the larger limit, a
# case that never ends fails there too, a plain failure fails the run, and two runs at once in one build each
# go by their own results (scripts/run-tests.sh).
# Usage: harness_test.sh SOURCE_DIR
set -euo pipefail
src=$(readlink -f "$1")
case_tmp=$src/tests/case_tmp.sh
run=$(mktemp -d)
# A daemon the fixture started is ended even when case_tmp.sh did not end it.
trap 'cat "$run"/*.pid 2>/dev/null | xargs -r kill -9 2>/dev/null || true; rm -rf "$run"' EXIT
mkdir -p "$run/build" "$run/tmp"
# A daemon as they start: forked twice, in a session of its own, every descriptor closed; it sleeps.
cat >"$run/daemon.sh" <<'EOF_DAEMON'
(setsid bash -c 'echo $BASHPID >"$0"
  exec 2>/dev/null
  for fd in /proc/$BASHPID/fd/*; do eval "exec ${fd##*/}>&-" || true; done
  exec -a harness-daemon sleep 600' "$1" &)
EOF_DAEMON
cat >"$run/build/CTestTestfile.cmake" <<EOF_TESTS
add_test(killed "$case_tmp" bash -c "mkdir \\\$TMPDIR/scratch && touch \\\$TMPDIR/scratch/a && sleep 600 & wait")
add_test(leaves "$case_tmp" bash -c "touch \\\$TMPDIR/forgotten")
add_test(tidy "$case_tmp" bash -c "touch \\\$TMPDIR/f && rm \\\$TMPDIR/f")
add_test(daemon "$case_tmp" bash "$run/daemon.sh" "$run/daemon.pid")
add_test(killed_daemon "$case_tmp" bash -c "bash $run/daemon.sh $run/killed.pid && sleep 600")
add_test(fails "$case_tmp" false)
add_test(slow "$case_tmp" sleep 2)
set_tests_properties(slow PROPERTIES LABELS "a;b")
# The limits as the build gives them.
set(GH_TEST_DEFAULT_LIMIT 15)
set(GH_TEST_LIMIT_NAMES killed killed_daemon slow)
set(GH_TEST_LIMIT_SECONDS 1 1 1)
include([==[$src/cmake/test-limit-scale.cmake]==])
EOF_TESTS
fail() {
  echo "$1"
  sed 's/^/  | /' "$run/out.log"
  exit 1
}
# The output holds a line that matches the pattern (extended).
expect() { grep -qE "$1" "$run/out.log" || fail "$2"; }
# The daemon whose pid is in the file has ended (or waits only to be reaped), within 5 s.
ended() {
  local state
  for _ in $(seq 50); do
    state=$(ps -o stat= -p "$(cat "$1")" || true)
    [ -n "$state" ] && [[ $state != Z* ]] || return 0
    sleep 0.1
  done
  return 1
}
# The folder of the killed case goes just after it.
tmp_empty() {
  for _ in $(seq 50); do
    [ -n "$(ls -A "$run/tmp")" ] || return 0
    sleep 0.1
  done
  return 1
}

rc=0
TMPDIR=$run/tmp ctest --test-dir "$run/build" -E 'slow|fails' -j3 --output-on-failure >"$run/out.log" 2>&1 || rc=$?
[ "$rc" != 0 ] || fail "ctest passed with a killed and a leaving case"
expect 'killed \.+\*\*\*Timeout' "the killed case did not reach its limit"
expect 'tidy \.+ +Passed' "the tidy case did not pass"
expect 'leaves \.+\*\*\*Failed' "the case that leaves a file did not fail"
expect '^  forgotten$' "the case that leaves a file is not told what it left"
expect 'daemon \.+\*\*\*Failed' "the case that leaves a daemon running did not fail"
expect '^  [0-9]+ harness-daemon 600 $' "the case that leaves a daemon running is not told what it left"
[ -s "$run/daemon.pid" ] && [ -s "$run/killed.pid" ] || fail "a daemon did not start"
ended "$run/daemon.pid" || fail "the daemon still runs after its case"
ended "$run/killed.pid" || fail "the daemon of a case killed at its limit still runs"
tmp_empty || fail "left in the temp folder: $(ls -A "$run/tmp")"
echo "a killed case leaves nothing; a case that leaves a file or a daemon fails naming it; daemons are ended"

# The slow case passes alone with its limit four times larger.
rc=0
TMPDIR=$run/tmp "$src/scripts/run-tests.sh" "$run/build" -R 'slow|tidy' -j2 >"$run/out.log" 2>&1 || rc=$?
[ "$rc" = 0 ] || fail "the slow case failed on its second run alone: exit $rc"
expect 'slow \.+\*\*\*Timeout' "the slow case did not reach its limit the first time"
expect '1/1 Test +#[0-9]+: slow \.+ +Passed' "only the slow case runs again, and passes"
tmp_empty || fail "left in the temp folder: $(ls -A "$run/tmp")"
echo "a case slowed past its limit passes alone with a larger one"

# A case that never ends fails alone as well, and a plain failure fails the run.
rc=0
TMPDIR=$run/tmp "$src/scripts/run-tests.sh" "$run/build" -R '^killed$' -j2 >"$run/out.log" 2>&1 || rc=$?
[ "$rc" != 0 ] || fail "a case that never ends passed"
expect '1/1 Test +#[0-9]+: killed \.+\*\*\*Timeout +4\.' "the case that never ends did not reach the limit of 4 s alone"
rc=0
TMPDIR=$run/tmp "$src/scripts/run-tests.sh" "$run/build" -R 'slow|leaves' -j2 >"$run/out.log" 2>&1 || rc=$?
[ "$rc" != 0 ] || fail "a failed case passed the run"
expect '^  leaves \(Failed\)$' "the failed case is not named after the second run"
tmp_empty || fail "left in the temp folder: $(ls -A "$run/tmp")"
echo "a case that never ends fails at the larger limit; a failure fails the run"

# Two runs at once in one build: A with a plain failure, B with a case slowed past its limit. A stand-in
# ctest orders the first ctest of each: B's starts once A's has ended, and A's script goes on only once B's
# has ended too, so that A would read B's results if the two shared them.
mkdir "$run/bin" "$run/marks"
cat >"$run/bin/ctest" <<'EOF_CTEST'
#!/usr/bin/env bash
first=0
[ -e "$GH_MARKS/$GH_RUN.started" ] || first=1
touch "$GH_MARKS/$GH_RUN.started"
wait_for() {
  for _ in $(seq 300); do
    [ ! -e "$GH_MARKS/$1" ] || return 0
    sleep 0.1
  done
  echo "stand-in ctest: no $1" >&2
  exit 99
}
[ "$first$GH_RUN" != 1B ] || wait_for A.ended
rc=0
"$GH_REAL_CTEST" "$@" || rc=$?
[ "$first" = 0 ] || touch "$GH_MARKS/$GH_RUN.ended"
[ "$first$GH_RUN" != 1A ] || wait_for B.ended
exit "$rc"
EOF_CTEST
chmod +x "$run/bin/ctest"
both() {
  GH_RUN=$1 GH_MARKS=$run/marks GH_REAL_CTEST=$(command -v ctest) PATH=$run/bin:$PATH TMPDIR=$run/tmp \
    "$src/scripts/run-tests.sh" "$run/build" -R "$2" -j2 >"$run/$1.log" 2>&1
}
rc_a=0 rc_b=0
both A '^fails$' &
a=$!
both B '^slow$' &
b=$!
wait "$a" || rc_a=$?
wait "$b" || rc_b=$?
cp "$run/A.log" "$run/out.log"
[ "$rc_a" != 0 ] || fail "the run with a plain failure passed beside another run"
! grep -q 'Reached their limit' "$run/out.log" || fail "the run with a plain failure ran another run's case again"
cp "$run/B.log" "$run/out.log"
[ "$rc_b" = 0 ] || fail "the run with a slowed case failed beside another run: exit $rc_b"
expect '1/1 Test +#[0-9]+: slow \.+ +Passed' "the run with a slowed case did not run it again alone"
tmp_empty || fail "left in the temp folder: $(ls -A "$run/tmp")"
echo "two runs at once in one build: each fails, and runs again, by its own results"
