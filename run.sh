#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in the player's own folder,
# $XDG_DATA_HOME/glimmerhold (by default ~/.local/share/glimmerhold): links to the generated data beside the
# player's "vrel.dat", so options, scores and the saved game outlive a rebuild or a fresh clone.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
source scripts/jobs.sh

mkdir -p build
log=build/run-build.log
echo "Building Glimmerhold (log: $log) ..."
if ! { cmake --preset default && cmake --build --preset default -j "$jobs" --target gh_installable; } >"$log" 2>&1; then
  cat "$log"
  echo "The build failed; the log above is kept in $log."
  exit 1
fi

# The build's own launcher (the installed one's twin, made by cmake): the player's folder, its links and the
# start.
exec build/glimmerhold-run "$@"
