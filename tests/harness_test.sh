#!/usr/bin/env bash
# The test harness on a small ctest project of its own: a case killed at its limit leaves nothing in the temp
# folder, a case that leaves something there fails naming it (tests/case_tmp.sh); a case that reaches its
# limit among the others passes alone with the larger limit, a case that never ends fails there too, and a
# plain failure fails the run (scripts/run-tests.sh).
# Usage: harness_test.sh SOURCE_DIR
set -euo pipefail
src=$(readlink -f "$1")
case_tmp=$src/tests/case_tmp.sh
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
mkdir -p "$run/build" "$run/tmp"
cat >"$run/build/CTestTestfile.cmake" <<EOF_TESTS
add_test(killed "$case_tmp" bash -c "mkdir \\\$TMPDIR/scratch && touch \\\$TMPDIR/scratch/a && sleep 600 & wait")
add_test(leaves "$case_tmp" bash -c "touch \\\$TMPDIR/forgotten")
add_test(tidy "$case_tmp" bash -c "touch \\\$TMPDIR/f && rm \\\$TMPDIR/f")
add_test(slow "$case_tmp" sleep 2)
set_tests_properties(slow PROPERTIES LABELS "a;b")
# The limits as the build gives them.
set(GH_TEST_DEFAULT_LIMIT 15)
set(GH_TEST_LIMIT_NAMES killed slow)
set(GH_TEST_LIMIT_SECONDS 1 1)
include([==[$src/cmake/test-limit-scale.cmake]==])
EOF_TESTS
fail() {
  echo "$1"
  sed 's/^/  | /' "$run/out.log"
  exit 1
}
# The output holds a line that matches the pattern (extended).
expect() { grep -qE "$1" "$run/out.log" || fail "$2"; }
# The folder of the killed case goes just after it.
tmp_empty() {
  for _ in $(seq 50); do
    [ -n "$(ls -A "$run/tmp")" ] || return 0
    sleep 0.1
  done
  return 1
}

rc=0
TMPDIR=$run/tmp ctest --test-dir "$run/build" -E slow -j3 --output-on-failure >"$run/out.log" 2>&1 || rc=$?
[ "$rc" != 0 ] || fail "ctest passed with a killed and a leaving case"
expect 'killed \.+\*\*\*Timeout' "the killed case did not reach its limit"
expect 'tidy \.+ +Passed' "the tidy case did not pass"
expect 'leaves \.+\*\*\*Failed' "the case that leaves a file did not fail"
expect '^  forgotten$' "the case that leaves a file is not told what it left"
tmp_empty || fail "left in the temp folder: $(ls -A "$run/tmp")"
echo "a killed case leaves nothing; a case that leaves a file fails naming it"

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
TMPDIR=$run/tmp "$src/scripts/run-tests.sh" "$run/build" -R 'killed' -j2 >"$run/out.log" 2>&1 || rc=$?
[ "$rc" != 0 ] || fail "a case that never ends passed"
expect '1/1 Test +#[0-9]+: killed \.+\*\*\*Timeout +4\.' "the case that never ends did not reach the limit of 4 s alone"
rc=0
TMPDIR=$run/tmp "$src/scripts/run-tests.sh" "$run/build" -R 'slow|leaves' -j2 >"$run/out.log" 2>&1 || rc=$?
[ "$rc" != 0 ] || fail "a failed case passed the run"
expect '^  leaves \(Failed\)$' "the failed case is not named after the second run"
tmp_empty || fail "left in the temp folder: $(ls -A "$run/tmp")"
echo "a case that never ends fails at the larger limit; a failure fails the run"
