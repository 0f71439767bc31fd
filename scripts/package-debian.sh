#!/usr/bin/env bash
# Builds the Debian package (build-deb/glimmerhold_<version>_<arch>.deb) with CPack from the game's own
# install, laid out as Debian's games are (the launcher in /usr/games, the program in
# /usr/libexec/glimmerhold, the data in /usr/share/games/glimmerhold), built with Debian's build flags; then
# checks it: lintian finds no error, it holds exactly what the staged install of the same build holds, byte
# for byte and mode for mode, which is exactly the listed files, and its desktop entry, metainfo and manual
# page pass their validators. The same sources give the same bytes: every time in it is the last commit's
# (or SOURCE_DATE_EPOCH), and the clone's folder leaves no trace in the program.
set -euo pipefail
# As dpkg-buildpackage does: the modes of the folders the install and cpack make follow the umask.
umask 022
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 315532800)}
build="build-deb"
# Every hardening Debian knows (also immediate binding), and the clone's folder mapped away.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
map="-ffile-prefix-map=$root=."
cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS) $map"
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS) $map"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGH_BUILD_TESTS=OFF -DGH_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cxxflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DGH_INSTALL_GAMEDATADIR=share/games/glimmerhold >/dev/null
source scripts/jobs.sh
cmake --build "$build" -j "$jobs" >/dev/null
rm -f "$build"/glimmerhold_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/glimmerhold_*.deb)
if [ ${#debs[@]} != 1 ] || [ ! -f "${debs[0]}" ]; then echo "cpack made no package"; exit 1; fi
deb=${debs[0]}
# The commit a clean tree's package was made from, for scripts/check-debian-reproducible.sh.
rm -f "$build/source-commit"
[ -n "$(git status --porcelain 2>/dev/null || echo dirty)" ] || git rev-parse HEAD >"$build/source-commit"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# What the package unpacks to against the install of the same build, stripped as cpack strips it.
dpkg-deb -x "$deb" "$tmp/package"
DESTDIR="$tmp/stage" cmake --install "$build" --strip >/dev/null
listing() { (cd "$1" && find . -mindepth 1 -printf '%M %P%l\n' | LC_ALL=C sort); }
if ! diff <(listing "$tmp/stage") <(listing "$tmp/package") >"$tmp/diff" || ! diff -r "$tmp/stage" "$tmp/package" >>"$tmp/diff"; then
  echo "the package differs from the staged install (< install, > package):"
  cat "$tmp/diff"
  exit 1
fi
echo "package: the same files, modes and bytes as the staged install"
bash scripts/check-install-tree.sh "$tmp/package/usr" "$build/dist/linux/install-files.txt" /usr

# lintian's errors fail the package; its warnings and notes are listed.
# lintian leaves caches of its own in the temp folder: it gets one that goes with ours.
mkdir "$tmp/lintian"
TMPDIR="$tmp/lintian" lintian --fail-on error --display-info --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1 || {
  cat "$tmp/lintian.log"
  echo "lintian found errors in $deb"
  exit 1
}
echo "lintian: $(grep -c '^[EWIPX]: ' "$tmp/lintian.log" || true) findings, no error"
grep -v '^running with root privileges' "$tmp/lintian.log" | sed 's/^/  /' || true
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
# The faces the text is laid out for come with the package; the music's SoundFont and the links' opener are
# recommended.
relation() { tr ',' '\n' <<<"$1" | sed 's/^ *//; s/ *$//' | grep -qxF -- "$2"; }
relation "$depends" fonts-liberation || { echo "the package does not depend on fonts-liberation"; exit 1; }
for r in "timgm6mb-soundfont | fluid-soundfont-gm" xdg-utils; do
  relation "$recommends" "$r" || { echo "the package does not recommend $r"; exit 1; }
done
echo "package: $deb ($(du -h "$deb" | cut -f1))"
sha256sum "$deb"
