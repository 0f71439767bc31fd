#!/usr/bin/env bash
# Cross-builds the JPEG library (from Debian's libjpeg-turbo source, unpacked by setup-windows.sh) and
# GoogleTest (from Debian's googletest package) for one Windows target, once, into build-win-deps/TRIPLE.
# Usage: windows-deps.sh TRIPLE [--no-tests]   (i686-w64-mingw32 or x86_64-w64-mingw32; --no-tests: the JPEG
# library alone, for a build without tests)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
triple=$1
tests=1
[ "${2:-}" = "--no-tests" ] && tests=0
cache="$root/build-win-deps"
prefix="$cache/$triple"
toolchain="$root/cmake/toolchain-$triple.cmake"
source "$root/scripts/jobs.sh"
# The library's version string carries a build date, by default the day it is configured in local time: the
# sources' day in UTC instead (SOURCE_DATE_EPOCH, else the last commit's time), so that the same sources give
# the same bytes on any day and in any time zone. A library built for another day is built again.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 315532800)}
jpeg_build=$(date -u -d "@$epoch" +%Y%m%d)
if [ ! -f "$prefix/lib/pkgconfig/libjpeg.pc" ] || [ "$(cat "$prefix/jpeg-build" 2>/dev/null)" != "$jpeg_build" ]; then
  cmake -S "$cache/src/libjpeg-turbo" -B "$cache/work/jpeg-$triple" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF \
    -DWITH_SIMD=OFF -DWITH_JPEG8=OFF -DBUILD="$jpeg_build" >"$cache/work-jpeg-$triple.log"
  cmake --build "$cache/work/jpeg-$triple" -j "$jobs" --target jpeg-static >>"$cache/work-jpeg-$triple.log"
  # Only the library and its headers: the install rule would want the command-line tools too.
  w="$cache/work/jpeg-$triple"
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
  cp "$w/pkgscripts/libjpeg.pc" "$prefix/lib/pkgconfig/"
  cp "$w/jconfig.h" "$cache/src/libjpeg-turbo/"{jpeglib.h,jmorecfg.h,jerror.h} "$prefix/include/"
  cp "$w/libjpeg.a" "$prefix/lib/"
  [ -f "$prefix/lib/libjpeg.a" ] || { echo "libjpeg cross build failed, see $cache/work-jpeg-$triple.log"; exit 1; }
  echo "$jpeg_build" >"$prefix/jpeg-build"
fi
if [ $tests = 1 ] && [ ! -f "$prefix/lib/libgtest.a" ]; then
  cmake -S /usr/src/googletest -B "$cache/work/gtest-$triple" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF \
    >"$cache/work-gtest-$triple.log"
  cmake --build "$cache/work/gtest-$triple" -j "$jobs" >>"$cache/work-gtest-$triple.log"
  cmake --install "$cache/work/gtest-$triple" >>"$cache/work-gtest-$triple.log"
fi
