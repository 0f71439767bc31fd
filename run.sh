#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in its data folder.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target glimmerhold gh_game_data
mkdir -p build/data
cd build/data
exec ../app/glimmerhold "$@"
