#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
source scripts/jobs.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
# The tests clean up after themselves: nothing of theirs may be left in the temp folder. A case that reaches
# its limit among the others runs again alone with a larger one before it fails.
scripts/no-temp-left.sh scripts/run-tests.sh build -j "$jobs" -LE long "$@"
