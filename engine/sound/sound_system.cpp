#include "engine/sound/sound_system.h"

#include "engine/sound/music.h"
#include "engine/sound/sound.h"
#include "platform/sound_out.h"

void StartSoundSystem() {
    gSound.Start();
    gMusic.Start();
}

void StopSoundSystem() {
    gMusic.Shutdown();
    gSound.Shutdown();
    platform::ShutdownAudio();
}
