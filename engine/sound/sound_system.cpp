/*
 * Runs sound start-up and exit on the two global objects in the header's order.
 */
#include "engine/sound/sound_system.h"

#include "engine/sound/music.h"
#include "engine/sound/sound.h"
#include "platform/sound_out.h"

void StartSoundSystem(uint32_t musicSeed) {
    gSound.Start();
    gMusic.Start(musicSeed);
}

void StopSoundSystem() {
    gMusic.Shutdown();
    gSound.Shutdown();
    platform::ShutdownAudio();
}
