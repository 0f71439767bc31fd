#!/usr/bin/env bash
# The test suite under sanitizers: every test under AddressSanitizer + UndefinedBehaviorSanitizer
# (build-asan), and the tests of the audio output, mixer and music threads under ThreadSanitizer
# (build-tsan). Any finding fails the run.
#
#   scripts/test-sanitizers.sh [asan] [tsan]     (both when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."

kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(asan tsan)
scripts/setup.sh
source scripts/jobs.sh

# Halt on the first report of any kind, with its stack.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
# fluidsynth's OpenMP workers synchronise inside libgomp, which ThreadSanitizer cannot see (it then reports
# libgomp's own allocations as races); with one OpenMP thread the synthesizer runs on the calling thread.
export OMP_NUM_THREADS=1

for kind in "${kinds[@]}"; do
  start=$(date +%s)
  case $kind in
    asan)
      cmake --preset asan >/dev/null
      cmake --build --preset asan -j "$jobs"
      scripts/run-tests.sh build-asan -j "$jobs" -LE long
      ;;
    tsan)
      # The threads: the music worker and its commands (engine_sound_test), the mixer and the fluidsynth
      # sequencer rendering into it (platform_test, engine_sound_test), SDL's output thread pulling both
      # (sdl_audio_test). Only these are built.
      tests=(engine/sound/engine_sound_test platform/platform_test platform/sdl_audio_test)
      cmake --preset tsan >/dev/null
      cmake --build --preset tsan -j "$jobs" --target "${tests[@]##*/}"
      for t in "${tests[@]}"; do
        echo "== $t under ThreadSanitizer"
        "build-tsan/$t" --gtest_brief=1
      done
      ;;
    *)
      echo "unknown kind: $kind (asan or tsan)" >&2
      exit 2
      ;;
  esac
  echo "$kind: $(($(date +%s) - start)) s"
done
