#!/usr/bin/env bash
# The tests of layers below any back end load no media or window library, directly or through another.
# Usage: no_media_libs.sh PROGRAM...
set -euo pipefail
failed=0
for p in "$@"; do
  found=$(ldd "$p" | grep -Eio 'lib(SDL2[^ ]*|X11[^ ]*|xcb[^ ]*|fontconfig[^ ]*|fluidsynth[^ ]*|freetype[^ ]*|jpeg[^ ]*|cairo[^ ]*)\.so[^ ]*' |
    sort -u | tr '\n' ' ') || true
  if [ -n "$found" ]; then
    echo "$p loads $found"
    failed=1
  fi
done
[ $failed = 0 ] && echo "no media or window library in: $*"
exit $failed
