#pragma once
#include <cstdint>

// Start-up and exit of sound, in their fixed order: the effects' object, then the music object and its
// thread; at exit the music thread stops first, then the effects, then the audio output closes.
// musicSeed seeds the music thread's generator.
void StartSoundSystem(uint32_t musicSeed);
void StopSoundSystem();
