/*
 * Routes the toolkit's sound requests through one swappable ASoundSystem. The base class's methods
 * forward straight to the engine's gSound and gMusic globals. SoundSystem() returns the object
 * last given to SetSoundSystem, or the file-local gDirect while that is null, so PlayEffect and
 * other callers reach a replacement once one is set.
 */
#include "toolkit/sound_hooks.h"

#include <cstdint>

#include "engine/sound/music.h"
#include "engine/sound/sound.h"

namespace {
ASoundSystem gDirect;
ASoundSystem* gReplacement = nullptr;
}  // namespace

bool ASoundSystem::SetDirectSoundMode(bool on) {
    return gSound.SetDirectSoundMode(on);
}
bool ASoundSystem::LoadSound(int id, const std::string& path) {
    return gSound.LoadSound(id, path);
}
void ASoundSystem::Play(int id, bool restart) {
    gSound.Play(id, restart);
}
int ASoundSystem::EffectVolume() {
    return gSound.EffectVolume();
}
void ASoundSystem::SetEffectVolume(int volume) {
    // Negative volumes, such as the -1 reported when there is no control, are dropped rather than
    // passed on.
    if (volume >= 0) gSound.SetVolume(volume);
}
void ASoundSystem::SetEffectsEnabled(bool on) {
    gSound.enabled = on ? 1 : 0;
}
int ASoundSystem::MusicVolume() {
    return gMusic.Volume();
}
void ASoundSystem::SetMusicVolume(int volume) {
    if (volume >= 0) gMusic.SetVolume(static_cast<uint32_t>(volume));
}
bool ASoundSystem::MusicPlayRequested() {
    return gMusic.playRequested != 0;
}
void ASoundSystem::PlayMusic(int index) {
    gMusic.Play(index);
}
void ASoundSystem::StopMusic() {
    gMusic.Stop();
}
void ASoundSystem::RemoveTrack(int index) {
    gMusic.RemoveTrack(index);
}
bool ASoundSystem::AddTrack(int index, const std::string& path) {
    return gMusic.AddTrack(index, path);
}

void SetSoundSystem(ASoundSystem* sound) {
    gReplacement = sound;
}
ASoundSystem& SoundSystem() {
    return gReplacement ? *gReplacement : gDirect;
}

void PlayEffect(int id, bool restart) {
    SoundSystem().Play(id, restart);
}
