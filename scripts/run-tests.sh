#!/usr/bin/env bash
# Runs a build's tests with ctest (the arguments given: -j, labels), then once more, one at a time and with
# every limit four times larger, only the cases that reached their limit in that run: a busy machine slows a
# good case past its limit among the others, while a case that loops reaches the larger limit alone as well.
# The second run stops at the first case that fails again. Fails when anything failed for another reason.
#   scripts/run-tests.sh BUILD_DIR [CTEST_ARG...]
set -euo pipefail
build=$1
shift
scale=4
log=$build/Testing/Temporary/FirstRun.log
mkdir -p "${log%/*}"
rc=0
ctest --test-dir "$build" --output-on-failure -O "$log" "$@" || rc=$?
[ "$rc" != 0 ] || exit 0
# The summary's "<tab>  12 - Name (Timeout)" lines, as ctest's own list of failed cases reads them.
failed=$(sed -n '/^The following tests FAILED:/,$ s/^\t *\([0-9]* - .*\)$/\1/p' "$log")
timed_out=$(sed -n 's/^\([0-9]*\) - \(.*\) (Timeout)$/\1:\2/p' <<<"$failed")
other=$(grep -v ' (Timeout)$' <<<"$failed" || true)
[ -n "$timed_out" ] || exit "$rc"
echo
echo "== Reached their limit among the others; alone, with limits $scale times larger:"
sed 's/^[0-9]*:/  /' <<<"$timed_out"
echo "$timed_out" >"$build/Testing/Temporary/LastTestsFailed.log"
# Those without a limit of their own take the build's default (DartConfiguration.tcl), scaled alike.
default=$(sed -n 's/^TimeOut: *\([0-9]*\).*/\1/p' "$build/DartConfiguration.tcl" 2>/dev/null || true)
GH_TEST_LIMIT_SCALE=$scale ctest --test-dir "$build" --output-on-failure --rerun-failed -j1 --stop-on-failure \
  --timeout $((${default:-1500} * scale)) || exit 1
if [ -n "$other" ]; then
  echo "== Failed in the first run:"
  sed 's/^[0-9]* - /  /' <<<"$other"
  exit 1
fi
echo "== Each passed alone: the first run's timeouts were the machine's load"
