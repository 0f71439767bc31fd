#!/usr/bin/env bash
# Builds the Windows package: the 32-bit game with its data folder beside it, zipped into
# build-win32/glimmerhold-windows.zip. The data comes from the Linux build's data folder (build/data).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup-windows.sh
bash scripts/windows-deps.sh i686-w64-mingw32
cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=Release -DGH_BUILD_TESTS=OFF >/dev/null
cmake --build build-win32 -j "${GH_JOBS:-2}" --target glimmerhold
# The data folder is made by the Linux build; build it when it is not there yet.
if [ ! -d build/data ]; then
  cmake --preset default >/dev/null
  cmake --build --preset default -j "${GH_JOBS:-2}"
fi
stage=build-win32/package/Glimmerhold
rm -rf build-win32/package
mkdir -p "$stage"
cp build-win32/app/glimmerhold.exe "$stage/Glimmerhold.exe"
i686-w64-mingw32-strip "$stage/Glimmerhold.exe"
[ -d build/data ] && cp -r build/data/. "$stage/"
rm -f build-win32/glimmerhold-windows.zip
(cd build-win32/package && zip -qr ../glimmerhold-windows.zip Glimmerhold)
echo "package: build-win32/glimmerhold-windows.zip ($(du -h build-win32/glimmerhold-windows.zip | cut -f1))"
