/*
 * Adapts the global gSound and gMusic objects to the toolkit's sound-effect and music hooks and to
 * the shell's audio link. Three field-less adapter objects at namespace scope forward each call to
 * gSound or gMusic. ConnectSoundSystem installs all three, and DisconnectSoundSystem removes them
 * in the reverse order.
 */
#include "app/game/sound_link.h"

#include "app/audio_link.h"
#include "engine/sound/music.h"
#include "engine/sound/sound.h"
#include "toolkit/sound_hooks.h"

namespace {

class GameSoundEffects final : public ASoundEffects {
  public:
    bool SetDirectSoundMode(bool on) override { return gSound.SetDirectSoundMode(on); }
    bool LoadSound(int id, const std::string& path) override { return gSound.LoadSound(id, path); }
    void Play(int id, bool restart) override { gSound.Play(id, restart); }
};

class GameMusicPlayer final : public AMusicPlayer {
  public:
    void Stop() override { gMusic.Stop(); }
    void RemoveTrack(int index) override { gMusic.RemoveTrack(index); }
    bool AddTrack(int index, const std::string& path) override { return gMusic.AddTrack(index, path); }
    void Play(int index) override { gMusic.Play(index); }
};

class GameAudioLink final : public AAudioLink {
  public:
    // DirectSound mode: the stored volume; PlaySound mode: the wave-out line's.
    int EffectVolume() override {
        if (gSound.mode == 1) return gSound.volume;
        OVolumeOut* line = gSound.WaveOutLine();
        // With no wave-out line there is no control to read, so -1 is reported.
        return line ? line->GetVolume() : -1;
    }
    void SetEffectVolume(int volume) override {
        // A negative volume, as the getters report when a line is missing, means no control and
        // leaves the volume as it is.
        if (volume >= 0) gSound.SetVolume(volume);
    }
    void SetEffectsEnabled(bool on) override { gSound.enabled = on ? 1 : 0; }
    int MusicVolume() override {
        OVolumeOut* line = gMusic.SynthLine();
        return line ? line->GetVolume() : -1;
    }
    void SetMusicVolume(int volume) override {
        // The check above keeps the unsigned cast from wrapping a negative value.
        if (volume >= 0) gMusic.SetVolume(static_cast<uint32_t>(volume));
    }
    bool MusicPlayRequested() override { return gMusic.playRequested != 0; }
    void PlayMusic(int index) override { gMusic.Play(index); }
    void StopMusic() override { gMusic.Stop(); }
};

GameSoundEffects gEffects;
GameMusicPlayer gPlayer;
GameAudioLink gLink;

}  // namespace

void ConnectSoundSystem() {
    SetSoundEffects(&gEffects);
    SetMusicPlayer(&gPlayer);
    SetAudioLink(&gLink);
}

void DisconnectSoundSystem() {
    // Hooks are cleared in the reverse order of ConnectSoundSystem.
    SetAudioLink(nullptr);
    SetMusicPlayer(nullptr);
    SetSoundEffects(nullptr);
}
