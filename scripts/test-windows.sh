#!/usr/bin/env bash
# The Windows checks: installs what they need, cross-builds for x86_64 and i686 (the release target, checked
# as a PE32 file importing only system DLLs), runs the unit tests and a smoke test of the x86_64 build under
# wine64 in Xvfb, and the smoke test of the i686 build where Wine can run 32-bit programs (it says so when it
# cannot). Prints its run time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
start=$(date +%s)
source scripts/jobs.sh
bash scripts/setup-windows.sh

# The game data comes from the native build's data builder (configured once: the build step redoes the
# configuration itself when a CMake file changed).
[ -f build/build.ninja ] || cmake --preset default >/dev/null
cmake --build --preset default --target gh_game_data >/dev/null

# Side by side: the two are independent and mostly configure steps that use one core. The i686 build has no
# tests, so no test library either.
bash scripts/windows-deps.sh x86_64-w64-mingw32 &
deps64=$!
bash scripts/windows-deps.sh i686-w64-mingw32 --no-tests
wait "$deps64"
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
# The thread runtime imports GetTickCount64 (Vista): the headers declare 6.0, not the linker's 4.0.
for field in MajorOSystemVersion MajorSubsystemVersion; do
  grep -Eq "^$field\s+6$" <<<"$headers" || { echo "$exe does not declare Windows 6.0 ($field)"; exit 1; }
done
dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u)
echo "i686 imports: $(echo $dlls)"
for d in $dlls; do
  case "$d" in
    kernel32.dll | user32.dll | gdi32.dll | shell32.dll | winmm.dll | ddraw.dll | dsound.dll | msvcrt.dll | \
      advapi32.dll | ole32.dll | ws2_32.dll | api-ms-win-*) ;;
    *) echo "$exe imports a non-system DLL: $d"; exit 1 ;;
  esac
done

# Both programs carry the manifest (run as the user, not virtualised; the systems from Vista on) and the
# version resource, read back from their resource sections.
for build in win32:i686 win64:x86_64; do
  prog=build-${build%%:*}/app/glimmerhold.exe
  res=$("${build##*:}-w64-mingw32-windres" -J coff -O rc -i "$prog")
  grep -q '^1 24 /\* RT_MANIFEST \*/' <<<"$res" || { echo "$prog has no application manifest"; exit 1; }
  grep -q 'requestedExecutionLevel level=""asInvoker""' <<<"$res" || { echo "$prog does not run asInvoker"; exit 1; }
  [ "$(grep -c '<supportedOS Id=' <<<"$res")" -eq 5 ] || { echo "$prog lists not the 5 systems"; exit 1; }
  grep -q '^1 VERSIONINFO' <<<"$res" && grep -q 'VALUE "ProductName", "Glimmerhold"' <<<"$res" ||
    { echo "$prog has no version resource"; exit 1; }
done
echo "manifest and version resource: present in both programs"

# The tests read the generated data but must leave it as it is: no state of theirs is written there.
data_sum() { (cd build/data && find . -type f -print0 | sort -z | xargs -0 sha256sum) | sha256sum; }
before=$(data_sum)

# The i686 program runs only where the kernel runs 32-bit code and Wine has its 32-bit loader (Debian's
# wine32:i386 package beside wine64); otherwise the reason is printed and only the x86_64 build runs.
no_win32_run() {
  local probe kernel=yes
  probe=$(mktemp -d)
  printf '%s\n' '.globl _start' '_start: movl $1, %eax' 'movl $0, %ebx' 'int $0x80' >"$probe/exit.s"
  { as --32 "$probe/exit.s" -o "$probe/exit.o" && ld -m elf_i386 "$probe/exit.o" -o "$probe/exit" &&
    "$probe/exit"; } >/dev/null 2>&1 || kernel=no
  rm -rf "$probe"
  if [ $kernel = no ]; then
    echo "this kernel runs no 32-bit programs"
  elif [ ! -x /usr/lib/wine/wine ]; then
    echo "the kernel runs 32-bit programs, but this Wine has no 32-bit loader (Debian's wine32:i386 package)"
  fi
}
export GH_WIN32_SKIP
GH_WIN32_SKIP=$(no_win32_run)

# Under Wine in a private X server. Wine computes GDI line heights by its own rounding (Liberation Sans
# at 16 px gives 17 where Arial on Windows gives 18), so the test pinned to Windows' metrics is left out.
export GH_WINE_HOME="$root/build-win64/wine"
xvfb-run -a -s "-screen 0 1024x768x24" bash -euo pipefail -c '
  # One server and its helper processes for the whole run, started apart from any test output pipe.
  mkdir -p "$GH_WINE_HOME/tmp"
  TMPDIR=$GH_WINE_HOME/tmp HOME=$GH_WINE_HOME WINEPREFIX=$GH_WINE_HOME/prefix /usr/lib/wine/wineserver64 -p 30 || true
  scripts/wine-run.sh wineboot >/dev/null 2>&1 </dev/null || true
  # Wine shares one audio server between parallel tests; a test that lost its device gets one more try.
  ctest --test-dir build-win64 -j '"$jobs"' --timeout 180 --output-on-failure --repeat until-pass:2 \
    -E "^Text\.MeasuresAreStableForTheGamesStyles$" | tail -n 15
  echo "== smoke test of the x86_64 build"
  bash tests/wine_smoke.sh build-win64/app/glimmerhold.exe build/data build-win64/smoke
  if [ -z "$GH_WIN32_SKIP" ]; then
    echo "== smoke test of the i686 release build"
    GH_WINE_LOADER=/usr/lib/wine/wine bash tests/wine_smoke.sh build-win32/app/glimmerhold.exe build/data \
      build-win32/smoke
  fi
  TMPDIR=$GH_WINE_HOME/tmp HOME=$GH_WINE_HOME WINEPREFIX=$GH_WINE_HOME/prefix /usr/lib/wine/wineserver64 -k || true
'
[ "$(data_sum)" = "$before" ] || { echo "the Windows tests changed build/data"; exit 1; }
echo "build/data unchanged by the tests"
if [ -n "$GH_WIN32_SKIP" ]; then
  echo "NOT RUN: the i686 release executable (built and its headers checked only): $GH_WIN32_SKIP."
  echo "The Windows tests and the smoke test ran the x86_64 build of the same code."
else
  echo "ran: the x86_64 tests and smoke test, and the i686 release executable's smoke test"
fi
echo "test-windows: $(( $(date +%s) - start )) s"
