/*
 * Holds the one current audio link, which it does not own, and falls back to a single shared
 * silent link when none is set: its getters report -1 or false and its setters do nothing.
 */
#include "app/audio_link.h"

namespace {

class SilentAudio final : public AAudioLink {
  public:
    int EffectVolume() override { return -1; }
    void SetEffectVolume(int) override {}
    void SetEffectsEnabled(bool) override {}
    int MusicVolume() override { return -1; }
    void SetMusicVolume(int) override {}
    bool MusicPlayRequested() override { return false; }
    void PlayMusic(int) override {}
    void StopMusic() override {}
};

SilentAudio gSilent;
AAudioLink* gLink = nullptr;

}  // namespace

void SetAudioLink(AAudioLink* link) {
    gLink = link;
}
AAudioLink& AudioLink() {
    return gLink ? *gLink : gSilent;
}
