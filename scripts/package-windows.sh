#!/usr/bin/env bash
# Builds the Windows package: the 32-bit game with its data folder beside it, zipped into
# build-win32/glimmerhold-windows.zip. The data comes from the Linux build's data folder (build/data): only
# the files the data builder makes (its list of outputs), never a player's state such as "vrel.dat".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup-windows.sh
# The same sources give the same bytes: the dependencies' build dates, the time strip writes into the
# program's header (the link writes none) and the time zip gives every file all come from here, read in UTC.
# The last commit's time unless SOURCE_DATE_EPOCH is set.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 315532800)}
bash scripts/windows-deps.sh i686-w64-mingw32 --no-tests
cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=Release -DGH_BUILD_TESTS=OFF >/dev/null
cmake --build build-win32 -j "${GH_JOBS:-2}" --target glimmerhold
# The data folder is made by the Linux build; bring it up to date.
cmake --preset default >/dev/null
cmake --build --preset default -j "${GH_JOBS:-2}" --target gh_game_data >/dev/null
outputs=build/tools/assetgen/outputs.txt
[ -s "$outputs" ] || { echo "no list of generated data files ($outputs)"; exit 1; }
stage=build-win32/package/Glimmerhold
rm -rf build-win32/package
mkdir -p "$stage"
cp build-win32/app/glimmerhold.exe "$stage/Glimmerhold.exe"
i686-w64-mingw32-strip "$stage/Glimmerhold.exe"
while IFS= read -r f; do
  [ -n "$f" ] || continue
  [ -f "build/data/$f" ] || { echo "generated data file missing: build/data/$f"; exit 1; }
  mkdir -p "$stage/$(dirname "$f")"
  cp "build/data/$f" "$stage/$f"
done <"$outputs"
# One time and one mode for every file, the names in byte order, no directory entries, no owner or extra time
# fields (-X, -D), and the zip's local times read as UTC.
find "$stage" -type f -exec chmod 644 {} + -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
rm -f build-win32/glimmerhold-windows.zip
(cd build-win32/package && find Glimmerhold -type f | LC_ALL=C sort |
  TZ=UTC zip -q -X -D ../glimmerhold-windows.zip -@)

# The zip holds the program and the generated data, nothing else (no state a test or a player left behind).
listed=$(unzip -Z1 build-win32/glimmerhold-windows.zip | grep -v '/$' | sed 's|^Glimmerhold/||' | sort)
expected=$( (echo Glimmerhold.exe; grep -v '^$' "$outputs") | sort)
if [ "$listed" != "$expected" ]; then
  echo "the package holds other files than the program and its generated data:"
  diff <(echo "$expected") <(echo "$listed") || true
  exit 1
fi
headers=$(i686-w64-mingw32-objdump -p "$stage/Glimmerhold.exe")
grep -Eq "^Subsystem\s+0+2\s" <<<"$headers" || { echo "Glimmerhold.exe is not a Windows GUI program"; exit 1; }
echo "package: build-win32/glimmerhold-windows.zip ($(du -h build-win32/glimmerhold-windows.zip | cut -f1))"
sha256sum build-win32/glimmerhold-windows.zip "$stage/Glimmerhold.exe"
