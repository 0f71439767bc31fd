#!/usr/bin/env bash
# Builds the Debian package from the last commit in a clone of another depth and under another umask, and
# fails unless it is the same bytes as the package that scripts/package-debian.sh left in build-deb/ of a
# clean checkout (as CI has just made); without one, two clones are built and compared.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Both take the commit's time: a clone gives its files the time of the checkout.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
build_in() {
  local dir=$1 mask=$2
  git clone -q --no-hardlinks "$root" "$dir"
  (umask "$mask" && cd "$dir" && bash scripts/package-debian.sh >"$tmp/$(basename "$dir").log" 2>&1) || {
    cat "$tmp/$(basename "$dir").log"
    echo "the package build in $dir failed"
    exit 1
  }
}
made=("$root"/build-deb/glimmerhold_*.deb)
if [ -f "${made[0]}" ] && [ -z "$(git -C "$root" status --porcelain)" ] &&
  [ "$(cat "$root/build-deb/source-commit" 2>/dev/null)" = "$(git -C "$root" rev-parse HEAD)" ]; then
  first=${made[0]}
else
  build_in "$tmp/a" 022
  echo "the first build's checks:"
  sed 's/^/  /' "$tmp/a.log"
  first=("$tmp"/a/build-deb/glimmerhold_*.deb)
fi
build_in "$tmp/second/clone/b" 077
sums=$(sha256sum "$first" "$tmp"/second/clone/b/build-deb/glimmerhold_*.deb)
echo "$sums"
if [ "$(awk '{print $1}' <<<"$sums" | sort -u | wc -l)" != 1 ]; then
  echo "the two builds differ"
  exit 1
fi
echo "the same bytes from both builds"
