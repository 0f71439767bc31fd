#!/usr/bin/env bash
# The Windows checks: installs what they need, cross-builds for x86_64 (run here under Wine) and i686 (the
# release target, checked as a PE32 file importing only system DLLs), runs the unit tests under wine64 in
# Xvfb and a smoke test of the game. Prints its run time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
start=$(date +%s)
jobs=${GH_JOBS:-2}
bash scripts/setup-windows.sh

# The game data comes from the native build's data builder.
cmake --preset default >/dev/null
cmake --build --preset default --target gh_game_data >/dev/null

for triple in x86_64-w64-mingw32 i686-w64-mingw32; do
  bash scripts/windows-deps.sh "$triple"
done
cmake -S . -B build-win64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=Release "-DGH_DATA_DIR=Z:$root/build/data" >/dev/null
t0=$(date +%s)
cmake --build build-win64 -j "$jobs"
t1=$(date +%s)
cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=Release -DGH_BUILD_TESTS=OFF >/dev/null
cmake --build build-win32 -j "$jobs" --target glimmerhold
t2=$(date +%s)
echo "build: x86_64 with tests $((t1 - t0)) s, i686 game $((t2 - t1)) s"

# The release executable: 32-bit, and nothing but system DLLs (the C and C++ runtimes are linked in).
exe=build-win32/app/glimmerhold.exe
headers=$(i686-w64-mingw32-objdump -p "$exe")
grep -q "file format pei-i386" <<<"$headers" || { echo "$exe is not a 32-bit x86 program"; exit 1; }
grep -Eq "^Magic\s+010b\s+\(PE32\)" <<<"$headers" || { echo "$exe has no PE32 header"; exit 1; }
# A desktop program: no console opens beside it, and none can end it without its shutdown save.
grep -Eq "^Subsystem\s+0+2\s" <<<"$headers" || { echo "$exe is not a Windows GUI program"; exit 1; }
dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u)
echo "i686 imports: $(echo $dlls)"
for d in $dlls; do
  case "$d" in
    kernel32.dll | user32.dll | gdi32.dll | shell32.dll | winmm.dll | ddraw.dll | dsound.dll | msvcrt.dll | \
      advapi32.dll | ole32.dll | ws2_32.dll | api-ms-win-*) ;;
    *) echo "$exe imports a non-system DLL: $d"; exit 1 ;;
  esac
done

# The tests read the generated data but must leave it as it is: no state of theirs is written there.
data_sum() { (cd build/data && find . -type f -print0 | sort -z | xargs -0 sha256sum) | sha256sum; }
before=$(data_sum)

# Under Wine in a private X server. Wine computes GDI line heights by its own rounding (Liberation Sans
# at 16 px gives 17 where Arial on Windows gives 18), so the test pinned to Windows' metrics is left out.
export GH_WINE_HOME="$root/build-win64/wine"
xvfb-run -a -s "-screen 0 1024x768x24" bash -euo pipefail -c '
  # One server and its helper processes for the whole run, started apart from any test output pipe.
  HOME=$GH_WINE_HOME WINEPREFIX=$GH_WINE_HOME/prefix /usr/lib/wine/wineserver64 -p 30 || true
  scripts/wine-run.sh wineboot >/dev/null 2>&1 </dev/null || true
  # Wine shares one audio server between parallel tests; a test that lost its device gets one more try.
  ctest --test-dir build-win64 -j '"$jobs"' --timeout 180 --output-on-failure --repeat until-pass:2 \
    -E "^Text\.MeasuresAreStableForTheGamesStyles$" | tail -n 15
  bash tests/wine_smoke.sh build-win64/app/glimmerhold.exe build/data build-win64/smoke
  HOME=$GH_WINE_HOME WINEPREFIX=$GH_WINE_HOME/prefix /usr/lib/wine/wineserver64 -k || true
'
[ "$(data_sum)" = "$before" ] || { echo "the Windows tests changed build/data"; exit 1; }
echo "build/data unchanged by the tests"
echo "test-windows: $(( $(date +%s) - start )) s"
