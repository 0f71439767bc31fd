#!/usr/bin/env bash
# The installed launcher over a table of player's folders, with a stand-in for the program that says where
# it was started and with which arguments: the launcher changes only what is wrong in the folder, starts the
# program whatever it could not change, takes up an old save once, and hands arguments to the program
# without touching the folder.
# Usage: launcher_cases.sh BUILD_DIR
set -euo pipefail
# What the test makes, others may read and enter: the read-only cases run as an unprivileged user when the
# test runs as root.
umask 022
build=$(readlink -f "$1")
list="$build/dist/linux/install-files.txt"
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
chmod 755 "$tmp"

prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; exit 1; }
launcher="$prefix/$(grep -E '^[^/]+/glimmerhold$' "$list")"
program="$prefix/$(grep -E '^[^/]+/glimmerhold/glimmerhold$' "$list")"
data="$prefix/$(grep -E '/vrel\.cfg$' "$list" | sed 's|/vrel\.cfg$||')"
# The entries the launcher links: every top-level entry of the installed data.
mapfile -t entries < <(find "$data" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort)
cat >"$program" <<'EOF'
#!/bin/sh
echo "started in $PWD"
for a in "$@"; do echo "argument [$a]"; done
EOF
# A save from the time the game ran in its data folder.
echo "the old save" >"$data/vrel.dat"

fail() {
  echo "launcher case \"$case\": $*"
  echo "its output:"
  sed 's/^/  /' "$tmp/out"
  exit 1
}
# Runs the launcher for the player's folder $tmp/$case/home/.local/share/glimmerhold.
# Usage: launch [--as-other] [ARG...]
launch() {
  local as=()
  if [ "${1:-}" = --as-other ]; then
    shift
    # Permissions do not bind root: the folder is then not the player's, and they are nobody.
    [ "$(id -u)" != 0 ] || as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  rc=0
  env -u XDG_DATA_HOME HOME="$tmp/$case/home" "${as[@]}" "$launcher" "$@" >"$tmp/out" 2>&1 </dev/null || rc=$?
}
expect_start() {
  [ "$rc" = 0 ] || fail "ended with $rc, the program was not started"
  grep -qx "started in $folder" "$tmp/out" || fail "the program was not started in $folder"
}
expect_quiet() { ! grep -v -e '^started in ' -e '^Starting Glimmerhold ' "$tmp/out" | grep -q . || fail "said more than its start"; }
expect_links() {
  local f
  for f in "${entries[@]}"; do
    [ "$(readlink "$folder/$f")" = "$data/$f" ] || fail "$folder/$f does not link to $data/$f"
  done
}
# A folder as a start of the launcher leaves it: every entry linked, and the player's save.
# Usage: linked_folder [SAVE]
linked_folder() {
  local f
  mkdir -p "$folder"
  for f in "${entries[@]}"; do ln -s "$data/$f" "$folder/$f"; done
  [ -z "${1:-}" ] || echo "$1" >"$folder/vrel.dat"
}
snapshot() { (cd "$folder" && find . -printf '%M %P -> %l\n' | LC_ALL=C sort && { cat vrel.dat 2>/dev/null || true; }); }

cases=(fresh read_only_right read_only_wrong wrong_link own_entry dangling_save save_removed arguments arguments_fresh)
for case in "${cases[@]}"; do
  folder="$tmp/$case/home/.local/share/glimmerhold"
  case $case in
  fresh) # no folder yet: made, linked, the old save taken up
    launch
    expect_start
    expect_links
    [ "$(cat "$folder/vrel.dat")" = "the old save" ] || fail "the old save was not taken up"
    expect_quiet
    ;;
  read_only_right) # a folder that cannot be written, every link right: nothing to change, the start goes on
    linked_folder "a save"
    chmod 555 "$folder"
    before=$(snapshot)
    launch --as-other
    expect_start
    expect_quiet
    [ "$(snapshot)" = "$before" ] || fail "the folder changed"
    ;;
  read_only_wrong) # a link that cannot be mended stops nothing
    linked_folder "a save"
    ln -sfn /gone/build/data/wav "$folder/wav"
    chmod 555 "$folder"
    launch --as-other
    expect_start
    [ "$(readlink "$folder/wav")" = /gone/build/data/wav ] || fail "the link changed"
    ;;
  wrong_link) # a link into a build folder that is gone, and a missing entry: mended, nothing else touched
    linked_folder "a save"
    ln -sfn /gone/build/data/clp "$folder/clp"
    rm "$folder/music"
    launch
    expect_start
    expect_links
    [ "$(cat "$folder/vrel.dat")" = "a save" ] || fail "the save changed"
    expect_quiet
    ;;
  own_entry) # what the player put there in place of a link is theirs
    linked_folder "a save"
    rm "$folder/help.dat"
    echo "the player's own help" >"$folder/help.dat"
    launch
    expect_start
    [ "$(cat "$folder/help.dat")" = "the player's own help" ] || fail "the player's help.dat was changed"
    ;;
  dangling_save) # the save a link to a file not there (yet): the player's link, left to the game
    linked_folder
    ln -s "$tmp/$case/elsewhere/vrel.dat" "$folder/vrel.dat"
    launch
    expect_start
    expect_quiet
    [ "$(readlink "$folder/vrel.dat")" = "$tmp/$case/elsewhere/vrel.dat" ] || fail "the save's link changed"
    [ ! -e "$tmp/$case/elsewhere" ] || fail "the old save was written through the player's link"
    ;;
  save_removed) # after the first start the old save is not taken up again: a removed save starts afresh
    launch
    expect_start
    rm "$folder/vrel.dat"
    launch
    expect_start
    if [ -e "$folder/vrel.dat" ] || [ -L "$folder/vrel.dat" ]; then fail "the old save came back"; fi
    ;;
  arguments) # handed to the program as they are; the folder, wrong as it is, stays
    linked_folder
    ln -sfn /gone/build/data/clp "$folder/clp"
    before=$(snapshot)
    launch --version "two words" ""
    [ "$rc" = 0 ] || fail "ended with $rc"
    [ "$(cat "$tmp/out")" = "$(printf 'started in %s\nargument [--version]\nargument [two words]\nargument []' "$PWD")" ] ||
      fail "the program did not get the arguments alone, in the launcher's folder"
    [ "$(snapshot)" = "$before" ] || fail "the folder changed"
    ;;
  arguments_fresh) # no folder is made for arguments
    launch --help
    [ "$rc" = 0 ] || fail "ended with $rc"
    grep -qx "argument \[--help\]" "$tmp/out" || fail "the program did not get --help"
    [ ! -e "$tmp/$case" ] || fail "the launcher made a folder for --help"
    ;;
  esac
  echo "launcher: $case"
done
