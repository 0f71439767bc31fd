#include "toolkit/sound_hooks.h"

namespace {
ASoundEffects* gEffects = nullptr;
AMusicPlayer* gMusicPlayer = nullptr;
}  // namespace

void SetSoundEffects(ASoundEffects* effects) {
    gEffects = effects;
}
void SetMusicPlayer(AMusicPlayer* music) {
    gMusicPlayer = music;
}
ASoundEffects* SoundEffects() {
    return gEffects;
}
AMusicPlayer* MusicPlayer() {
    return gMusicPlayer;
}

void PlayEffect(int id, bool restart) {
    if (gEffects) gEffects->Play(id, restart);
}
