#!/usr/bin/env bash
# Reports the CPU the game uses on the game screen while it waits for a human move (music on), per thread,
# beside bare SDL2 programs with an 800x600 window measured over the same seconds (tests/bare_sdl.c): one
# blocking in SDL_WaitEvent, one polling at 100 Hz, one waking every 30 ms as the game's frame tick does (the
# floor of a ticking main thread), one with a silent audio callback, and two playing the song on the synthesizer
# with the game's settings and nothing else (the floor of the music): bare_synth renders each device period as
# it comes, bare_synth_ahead 4096 frames at a time, as the game does. Medians of RUNS runs.
# A figure, not a test. Usage: tests/measure_idle.sh GAME [DATA_DIR] [RUNS] [SECONDS]
# PIN (default 7) is the core every measured process runs on. MUSIC=off gives the focus to another window
# once the game screen is up (the music stops), then waits out the song's reverb before measuring. SONG (a file
# in DATA_DIR/music, default the first) is the game's only song and the one the bare synthesizer plays; SONG=all
# leaves the game its whole playlist. AUDIO is SDL's audio driver for every program (default disk, writing to
# /dev/null: it paces and renders as a device would; the dummy driver renders no music).
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
game=$(readlink -f "$1")
data=$(readlink -f "${2:-.}")
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
# The game writes its state document where it runs: a scratch folder linked to the data.
mkdir "$bin/run"
for f in clp wav vrel.cfg help.dat; do ln -s "$data/$f" "$bin/run/$f"; done
first=$(for f in "$data"/music/*.mid; do basename "$f"; break; done)
song=${SONG:-$first}
if [ "$song" = all ]; then
  ln -s "$data/music" "$bin/run/music"
  song=$first
else
  mkdir "$bin/run/music" && ln -s "$data/music/$song" "$bin/run/music/$song"
fi
# The SoundFont the game finds (platform/fluid/fluid_sequencer.cpp).
font=${GLIMMERHOLD_SOUNDFONT:-}
for f in /usr/share/sounds/sf2/TimGM6mb.sf2 /usr/share/sounds/sf2/default-GM.sf2 \
  /usr/share/sounds/sf2/FluidR3_GM.sf2 /usr/share/soundfonts/default.sf2; do
  [ -z "$font" ] && [ -e "$f" ] && font=$f
done
# shellcheck disable=SC2046
cc -O2 -DBARE_SYNTH -o "$bin/bare_sdl" "$here/bare_sdl.c" $(sdl2-config --cflags --libs) $(pkg-config --cflags --libs fluidsynth)
export GAME="$game" BARE="$bin/bare_sdl" OUT="$bin/samples" RUNS="${3:-3}" SECS="${4:-10}" PIN="${PIN:-7}" MUSIC="${MUSIC:-on}"
export SONG_PATH="$data/music/$song" FONT="$font"
export GLIMMERHOLD_NO_DIALOGS=1 SDL_AUDIODRIVER=${AUDIO:-disk} SDL_DISKAUDIOFILE=/dev/null
RUNS_SHOWN="${3:-3}" SECS_SHOWN="${4:-10}" PIN_SHOWN="$PIN" MUSIC_SHOWN="$MUSIC" SONG_SHOWN="${SONG:-$song}"
cd "$bin/run"
xvfb-run -a -s "-screen 0 1024x768x24" bash -euo pipefail -c '
  # One line per thread: its name (the main thread is "main"; others by name, numbered in thread order)
  # and its CPU time in ns.
  threads() {
    declare -A seen=()
    for t in $(ls /proc/$1/task | sort -n); do
      local name; name=$(cat /proc/$1/task/$t/comm 2>/dev/null) || continue
      [ "$t" = "$1" ] && name=main
      seen[$name]=$(( ${seen[$name]:-0} + 1 ))
      [ "${seen[$name]}" -gt 1 ] && name="$name#${seen[$name]}"
      echo "$name $(cut -d" " -f1 /proc/$1/task/$t/schedstat 2>/dev/null || echo 0)"
    done
  }
  for run in $(seq "$RUNS"); do
    declare -A pids=()
    for mode in wait poll tick audio; do taskset -c "$PIN" "$BARE" "$mode" & pids[bare_$mode]=$!; done
    taskset -c "$PIN" "$BARE" synth "$SONG_PATH" "$FONT" & pids[bare_synth]=$!
    taskset -c "$PIN" "$BARE" synth "$SONG_PATH" "$FONT" 4096 & pids[bare_synth_ahead]=$!
    sleep 1
    taskset -c "$PIN" "$GAME" >/dev/null 2>&1 & pids[game]=$!
    timeout 20 xdotool search --sync --onlyvisible --name "^Glimmerhold$" >/dev/null
    sleep 1; xdotool mousemove 512 384 click 1; sleep 3
    if [ "$MUSIC" = off ]; then xdotool search --name "^bare$" | head -1 | xargs xdotool windowfocus; sleep 7; fi
    for p in "${!pids[@]}"; do threads ${pids[$p]} >"$OUT.$p.0"; done
    sleep "$SECS"
    for p in "${!pids[@]}"; do threads ${pids[$p]} >"$OUT.$p.1"; done
    for p in "${!pids[@]}"; do
      join <(sort "$OUT.$p.0") <(sort "$OUT.$p.1") | awk -v p=$p -v r=$run -v s=$SECS "{print p, \$1, (\$3-\$2)/s/1e7, r}" >>"$OUT"
      kill ${pids[$p]} 2>/dev/null || true
    done
    wait 2>/dev/null || true
  done
'
# Medians over the runs, per thread; a program's total is the median of its per-run sums.
median() { sort -k1,1 -k2,2 -k3,3g | awk '
  function flush() { if (n) printf "%s %s %.3f\n", k1, k2, n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2; n = 0 }
  $1 != k1 || $2 != k2 { flush(); k1 = $1; k2 = $2 }
  { v[++n] = $3 }
  END { flush() }'; }
{
  median <"$bin/samples"
  awk '{ t[$1 " " $4] += $3 } END { for (k in t) { split(k, a, " "); print a[1], "total", t[k] } }' "$bin/samples" | median
} | awk '{ if ($2 == "total") tot[$1] = $3; else line[$1] = line[$1] sprintf("  %s %.2f%%", $2, $3) }
         END { for (p in tot) printf "%-16s total %.2f%% of one core:%s\n", p, tot[p], line[p] }' | sort
echo "(medians of $RUNS_SHOWN runs of $SECS_SHOWN s, all on core $PIN_SHOWN, music $MUSIC_SHOWN, song $SONG_SHOWN, audio ${AUDIO:-disk})"
