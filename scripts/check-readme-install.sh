#!/usr/bin/env bash
# The README's install without the package, in the steps it gives: a fresh clone of the last commit, its
# ./run.sh (which builds, then starts the game: without a display the game ends at once), then the README's
# own `cmake --install build --prefix ...` line with a temp folder for the prefix. The install must hold
# exactly the listed files, pass their validators, and its launcher must start the game.
# GH_JOBS (3) bounds the build's jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "the README's install: $*"
  exit 1
}

# The README's line, as a player copies it (it may be wrapped over two lines there).
readme_line=$(tr '\n' ' ' <"$root/README.md" | grep -o 'cmake --install build *--prefix ~/\.local' | head -n 1) ||
  fail "README.md gives no \`cmake --install build --prefix ~/.local\`: bring this check in line with it"
read -r -a install_words <<<"${readme_line%" ~/.local"}"

# A checkout that has never been built (CI's clean clone) is such a fresh clone itself: the check runs there,
# and the build it leaves is the one ./test.sh goes on with. Any other checkout is cloned first.
if [ -e "$root/build" ]; then
  git clone -q --no-hardlinks "$root" "$tmp/clone"
  cd "$tmp/clone"
else
  cd "$root"
  [ -z "$(git status --porcelain --ignored)" ] || fail "$root holds files that are not in its last commit"
fi
quiet_start=(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME GLIMMERHOLD_NO_DIALOGS=1 SDL_AUDIODRIVER=dummy)
rc=0
HOME="$tmp/home" CMAKE_BUILD_PARALLEL_LEVEL=${GH_JOBS:-3} "${quiet_start[@]}" ./run.sh </dev/null >"$tmp/run.log" 2>&1 ||
  rc=$?
grep -q "^Starting Glimmerhold " "$tmp/run.log" || { cat "$tmp/run.log"; fail "./run.sh did not start the game (status $rc)"; }
echo "./run.sh in a fresh clone: built, and started the game (without a display it ended with $rc)"

prefix="$tmp/prefix"
"${install_words[@]}" "$prefix" >"$tmp/install.log" 2>&1 || { tail -n 12 "$tmp/install.log"; fail "${install_words[*]} failed"; }
echo "${install_words[*]} $prefix: $(grep -c '^-- Installing: ' "$tmp/install.log") files"
bash scripts/check-install-tree.sh "$prefix" build/dist/linux/install-files.txt "$prefix"

launcher="$prefix/$(grep -E '^[^/]+/glimmerhold$' build/dist/linux/install-files.txt)"
rc=0
HOME="$tmp/player" "${quiet_start[@]}" "$launcher" </dev/null >"$tmp/game.log" 2>&1 || rc=$?
grep -q "Can't create window" "$tmp/game.log" || { cat "$tmp/game.log"; fail "the installed launcher did not start the game"; }
[ -L "$tmp/player/.local/share/glimmerhold/vrel.cfg" ] || fail "the installed launcher linked no data"
echo "the installed launcher started the game (without a display it ended with $rc)"
