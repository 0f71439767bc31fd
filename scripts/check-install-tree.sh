#!/usr/bin/env bash
# Checks an installed tree of the game (a staged install, or the Debian package unpacked): it holds exactly
# the files of the list (paths relative to the prefix, one a line); the desktop entry, the AppStream
# metainfo and the manual page pass their own validators without a word; the desktop entry starts the
# launcher by its absolute path under PREFIX (the prefix the tree was installed for: DESTDIR is not part of
# it); and the copyright file and the metainfo grant the licence of the LICENSE file beside the sources.
# Usage: check-install-tree.sh PREFIX_DIR FILE_LIST PREFIX
set -euo pipefail
tree=$1
list=$2
prefix=$3
fail() {
  echo "install tree $tree: $*"
  exit 1
}
held=$(cd "$tree" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
expected=$(grep -v '^$' "$list" | LC_ALL=C sort)
if [ "$held" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$held") | sed 's/^/  /' || true
  fail "holds other files than the list (< missing, > not listed)"
fi
echo "install tree: the $(wc -l <<<"$held") listed files, nothing else"
# Each validator prints nothing for a file it takes as it is.
one() { grep -E "$1" <<<"$expected" | head -n 1; }
desktop=$(one '^[^/]+/applications/glimmerhold\.desktop$')
metainfo=$(one '^[^/]+/metainfo/[^/]+\.metainfo\.xml$')
man=$(one '/man6/glimmerhold\.6\.gz$')
check() {
  local what=$1 out
  shift
  out=$("$@" 2>&1) || fail "$what: $* failed: $out"
  [ -z "$out" ] || fail "$what: $*: $out"
  echo "$what: $* passes"
}
check "desktop entry" desktop-file-validate "$tree/$desktop"
# appstreamcli says what it checked even when all is well: only its findings (a letter and a colon) count.
out=$(appstreamcli validate --no-net --pedantic --no-color "$tree/$metainfo" 2>&1) ||
  fail "metainfo: appstreamcli validate: $out"
! grep -Eq '^[EWIP]: ' <<<"$out" || fail "metainfo: $out"
echo "metainfo: appstreamcli validate --no-net --pedantic $tree/$metainfo passes: $(tail -n 1 <<<"$out")"
# man's warnings (groff's, on an unknown request, a line too long to break, ...) go to standard error.
out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$tree/$man" 2>&1 >/dev/null) || fail "manual page: man failed: $out"
[ -z "$out" ] || fail "manual page: man --warnings: $out"
echo "manual page: man --warnings -l $tree/$man passes"

# The Exec key as the desktop entry's rules write a path: a blank or another reserved character quoted, with
# " ` $ \ escaped inside the quotes, % doubled, and every backslash doubled as in any string value.
launcher="$prefix/$(one '^[^/]+/glimmerhold$')"
exec_of() {
  local p=${1//%/%%}
  if [[ ! "$p" =~ ^[A-Za-z0-9._/+%-]+$ ]]; then
    p=$(sed 's/[\\"`$]/\\&/g' <<<"$p")
    p="\"$p\""
  fi
  printf '%s' "${p//\\/\\\\}"
}
held_exec=$(sed -n 's/^Exec=//p' "$tree/$desktop")
[ "$held_exec" = "$(exec_of "$launcher")" ] ||
  fail "desktop entry: Exec=$held_exec does not start the installed launcher $launcher"
echo "desktop entry: Exec=$held_exec"
# One licence for the game, its code and its data: the LICENSE file's, in the copyright file and the metainfo.
license=$(dirname "$(readlink -f "$0")")/../LICENSE
copyright=$tree/$(one '/doc/glimmerhold/copyright$')
grep -qx 'License: MIT' "$copyright" || fail "copyright: no MIT licence"
# The licence's text as the copyright file holds it: its paragraph's lines, indented, a blank line as " .".
granted=$(sed -n '/^Permission is hereby granted/,$p' "$license" | sed 's/^$/./; s/^/ /')
[[ "$(cat "$copyright")" == *"$granted"* ]] || fail "copyright: the licence's text is not the LICENSE file's"
grep -q '<project_license>MIT</project_license>' "$tree/$metainfo" || fail "metainfo: no MIT project licence"
echo "licence: MIT in $copyright and the metainfo, the text of LICENSE"
