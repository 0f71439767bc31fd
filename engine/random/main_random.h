#pragma once
// The main thread's one random sequence: the boards' deals, the rolling counters' start frames and the
// cipher's filler bytes take turns on it, so a save moves the next deal on. It is the C library's rand()
// sequence of the platform the program is built for. Start-up seeds it, and every board dealt from it
// reseeds it from the clock; before that it runs as seed 1.
#include <cstdint>

#include "engine/random/random_source.h"

RandomSource& MainRandom();
// Restarts the sequence from seed, unless seed is the one it last started from: then it keeps running, so a
// second start in the same clock tick does not repeat the first one's draws.
void SeedMainRandom(uint32_t seed);
