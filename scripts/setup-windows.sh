#!/usr/bin/env bash
# Installs what the Windows cross builds and their tests under Wine need (only what is missing), and the
# source of Debian's libjpeg-turbo package for the cross-built JPEG library.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
packages=(
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64 wine64 dpkg-dev nasm zip unzip
  googletest xvfb xauth xdotool imagemagick
  wine32:i386
)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# The 32-bit release executable runs under Wine's 32-bit loader, which is an i386 package.
updated=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  updated=1
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# apt-get source needs a deb-src entry next to the binary one.
srclist=/etc/apt/sources.list.d/glimmerhold-src.sources
if ! grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm" "Components: main" \
    "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" | $sudo tee "$srclist" >/dev/null
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  updated=1
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  [ $updated = 1 ] || $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The JPEG library's source, unpacked once into the cache (build-win-deps/ beside the build folders).
cache="$root/build-win-deps"
if [ ! -d "$cache/src/libjpeg-turbo" ]; then
  mkdir -p "$cache/src"
  tmp=$(mktemp -d "$cache/src/fetch.XXXX")
  (cd "$tmp" && apt-get source -qq --download-only libjpeg-turbo && dpkg-source -x --skip-patches ./*.dsc src >/dev/null)
  mv "$tmp/src" "$cache/src/libjpeg-turbo"
  rm -rf "$tmp"
fi
