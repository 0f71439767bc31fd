#!/usr/bin/env bash
# Runs a build's tests with ctest (the arguments given: -j, labels), then once more, one at a time and with
# every limit four times larger, only the cases that reached their limit in that run: a busy machine slows a
# good case past its limit among the others, while a case that loops reaches the larger limit alone as well.
# The second run stops at the first case that fails again. Fails when anything failed for another reason.
# Each run reads only its own results (a log in a folder of its own, the second run's cases by name), never
# ctest's shared files in the build's Testing/Temporary, so two runs in one build do not mix.
#   scripts/run-tests.sh BUILD_DIR [CTEST_ARG...]
set -euo pipefail
build=$1
shift
scale=4
own=$(mktemp -d)
trap 'rm -rf "$own"' EXIT
log=$own/first.log
rc=0
ctest --test-dir "$build" --output-on-failure -O "$log" "$@" || rc=$?
[ "$rc" != 0 ] || exit 0
# The summary's "<tab>  12 - Name (Timeout)" lines after its last heading (a case's own output, earlier in the
# log, may hold the same words).
failed=$(tac "$log" | sed -n '1,/^The following tests FAILED:$/p' | tac | sed -n 's/^\t *[0-9]* - \(.*\)$/\1/p')
timed_out=$(sed -n 's/^\(.*\) (Timeout)$/\1/p' <<<"$failed")
other=$(grep -v ' (Timeout)$' <<<"$failed" || true)
[ -n "$timed_out" ] || exit "$rc"
echo
echo "== Reached their limit among the others; alone, with limits $scale times larger:"
sed 's/^/  /' <<<"$timed_out"
# Exactly these names, every character of the regular expression's syntax escaped.
names=$(sed 's/[][\\.*+?|()^$]/\\&/g' <<<"$timed_out" | paste -sd '|')
GH_TEST_LIMIT_SCALE=$scale ctest --test-dir "$build" --output-on-failure -R "^($names)\$" -j1 --stop-on-failure ||
  exit 1
if [ -n "$other" ]; then
  echo "== Failed in the first run:"
  sed 's/^/  /' <<<"$other"
  exit 1
fi
echo "== Each passed alone: the first run's timeouts were the machine's load"
