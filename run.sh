#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in the player's own folder,
# $XDG_DATA_HOME/glimmerhold (by default ~/.local/share/glimmerhold): links to the generated data beside the
# player's "vrel.dat", so options, scores and the saved game outlive a rebuild or a fresh clone.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
scripts/setup.sh

mkdir -p build
log=build/run-build.log
echo "Building Glimmerhold (log: $log) ..."
if ! { cmake --preset default && cmake --build --preset default --target glimmerhold gh_game_data; } >"$log" 2>&1; then
  cat "$log"
  echo "The build failed; the log above is kept in $log."
  exit 1
fi

data_home=${XDG_DATA_HOME:-}
# A relative or empty XDG_DATA_HOME is not valid and is ignored, as the base directory rules say.
[[ "$data_home" == /* ]] || data_home="$HOME/.local/share"
home="$data_home/glimmerhold"
mkdir -p "$home"
# Every top-level entry the data builder makes; what the player put there in place of a link is left alone.
for f in $(cut -d/ -f1 build/tools/assetgen/outputs.txt | sort -u); do
  if [ -L "$home/$f" ] || [ ! -e "$home/$f" ]; then ln -sfn "$root/build/data/$f" "$home/$f"; fi
done
# A save from the time the game ran in the build folder moves over once.
if [ ! -e "$home/vrel.dat" ] && [ -f build/data/vrel.dat ]; then cp build/data/vrel.dat "$home/vrel.dat"; fi

echo "Starting Glimmerhold (save: $home/vrel.dat)"
cd "$home"
exec "$root/build/app/glimmerhold" "$@"
