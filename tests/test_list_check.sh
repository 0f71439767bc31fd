#!/usr/bin/env bash
# Checks the build's list of tests as ctest reads it.
#   limits:  every test has its limit from cmake/test-limits.cmake, four times larger when ctest runs with
#            GH_TEST_LIMIT_SCALE=4 (the second run of scripts/run-tests.sh), and every name given a limit
#            there is a test's: a renamed case would otherwise lose its limit without a word.
#   folders: no test names a folder of the build to write into: two runs in one build would write there at
#            once. A test writes inside its own temp folder; of the build it names files, the data folder
#            (or what lies in it) and the build folder itself, which it reads.
# Usage: test_list_check.sh limits|folders BUILD_DIR DATA_DIR
set -euo pipefail
mode=$1
build=$2
data=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# A listing writes its logs beside the file it reads: here, not into the build's, which the running ctest
# writes.
printf 'subdirs([==[%s]==])\n' "$build" >"$tmp/CTestTestfile.cmake"
listing() { GH_TEST_LIMIT_SCALE=$1 ctest --test-dir "$tmp" --show-only=json-v1; }
report() {
  echo "$1"
  sed 's/^/  /' <<<"$2"
}
failed=0
case $mode in
  limits)
    # name <TAB> limit, "none" for a test without one
    query='.tests[] | "\(.name)\t\([.properties[]? | select(.name == "TIMEOUT") | .value][0] // "none")"'
    listing "" | jq -r "$query" >"$tmp/plain"
    listing 4 | jq -r "$query" >"$tmp/scaled"
    count=$(wc -l <"$tmp/plain")
    [ "$count" -gt 0 ] || { echo "ctest listed no tests"; exit 1; }
    unknown=$(cut -f1 "$build/test-limits.txt" | sort -u | comm -23 - <(cut -f1 "$tmp/plain" | sort -u))
    if [ -n "$unknown" ]; then
      report "cmake/test-limits.cmake gives a limit to tests that do not exist:" "$unknown"
      failed=1
    fi
    other=$(paste "$tmp/plain" "$tmp/scaled" |
      awk -F'\t' '$2 == "none" || $4 != $2 * 4 { print $1 " (" $2 " s, " $4 " s in the second run)" }')
    if [ -n "$other" ]; then
      report "tests whose limit is not set by cmake/test-limits.cmake (gh_add_test, gh_discover_tests):" "$other"
      failed=1
    fi
    [ "$failed" = 1 ] || echo "$count tests, each with its limit, four times larger in a second run"
    ;;
  folders)
    listing "" | jq -r '.tests[] | .name as $name | .command[]? | "\($name)\t\(.)"' >"$tmp/arguments"
    shared=$(while IFS=$'\t' read -r name arg; do
      case $arg in
        "$build" | "$data" | "$data"/*) ;;
        "$build"/*) [ -f "$arg" ] || echo "$name: $arg" ;;
      esac
    done <"$tmp/arguments")
    if [ -n "$shared" ]; then
      report "tests that name a folder of the build, which every run in it shares:" "$shared"
      failed=1
    fi
    [ "$failed" = 1 ] || echo "$(cut -f1 "$tmp/arguments" | sort -u | wc -l) tests; none names a folder of the build"
    ;;
  *)
    echo "unknown check: $mode (limits or folders)" >&2
    exit 2
    ;;
esac
exit "$failed"
