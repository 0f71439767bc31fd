#!/usr/bin/env bash
# Builds the Debian package twice from the last commit, in two clones at different depths and under
# different umasks, and fails unless the two packages are the same bytes.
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
build_in "$tmp/a" 022
build_in "$tmp/second/clone/b" 077
sums=$(cd "$tmp" && sha256sum a/build-deb/glimmerhold_*.deb second/clone/b/build-deb/glimmerhold_*.deb)
echo "the first build's checks:"
sed 's/^/  /' "$tmp/a.log"
echo "$sums"
if [ "$(awk '{print $1}' <<<"$sums" | sort -u | wc -l)" != 1 ]; then
  echo "the two builds differ"
  exit 1
fi
echo "the same bytes from both builds"
