#!/usr/bin/env bash
# Runs a Windows program with wine's 64-bit loader in the build's own prefix, with a null ALSA output so
# DirectSound, PlaySound and the mixer open without a sound card. Used as CMake's cross-compiling emulator.
# Environment: GH_WINE_HOME (default: build-win64/wine under the source tree), GH_WINE_LOADER (default: the
# 64-bit loader; /usr/lib/wine/wine runs 32-bit programs where Wine has 32-bit support).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
home=${GH_WINE_HOME:-$root/build-win64/wine}
# Wine's server folder and the sound library's runtime folder go under TMPDIR: keep them in the build.
mkdir -p "$home/tmp"
[ -f "$home/.asoundrc" ] || printf '%s\n' 'pcm.!default { type null }' 'ctl.!default { type hw card 0 }' \
  >"$home/.asoundrc"
export HOME="$home" TMPDIR="$home/tmp" WINEPREFIX="$home/prefix" WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=${WINEDEBUG:--all}
export GLIMMERHOLD_NO_DIALOGS=${GLIMMERHOLD_NO_DIALOGS:-1}
exec "${GH_WINE_LOADER:-/usr/lib/wine/wine64}" "$@"
