#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need (only those missing).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libsdl2-dev libx11-dev libsdl2-ttf-dev libfontconfig-dev fonts-liberation fonts-dejavu-core
  libfluidsynth-dev timgm6mb-soundfont libjpeg62-turbo-dev libcairo2-dev fonts-urw-base35
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick sox jq
  desktop-file-utils libglib2.0-bin appstream man-db groff-base lintian dpkg-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
