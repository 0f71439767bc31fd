#pragma once
// Sound effects by small integer id: PlaySound mode hands the whole image to the one shared voice;
// DirectSound mode gives each effect a buffer of its own so different effects sound together.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/effect_ids.h"
#include "engine/sound/sound_data.h"
#include "engine/sound/volume_out.h"
#include "platform/sound_out.h"

class OSound {
  public:
    struct WavInfoStruct {
        std::string path;
        WavImage image;  // the whole file; a playing voice keeps its own copy
        std::unique_ptr<OSoundData> soundData;
    };

    // Files bigger than this are not read.
    static constexpr uintmax_t kMaxFileBytes = 64u << 20;

    OSound() = default;
    ~OSound();
    OSound(const OSound&) = delete;
    OSound& operator=(const OSound&) = delete;

    // Opens the wave-out line and records its volume; Shutdown frees every effect, releases the device and
    // puts the line back as it was. Both are called by the program's start-up and exit.
    void Start();
    void Shutdown();

    bool SetDirectSoundMode(bool on);
    bool LoadSound(int id, const std::string& path);
    void Play(int id, bool restart = false);
    // id -1: every effect.
    void UnloadSound(int id);
    void SetVolume(int volume);
    // The volume the effects use now: in DirectSound mode the stored one, in PlaySound mode the wave-out
    // line's; -1 without a line.
    int EffectVolume();
    void ReleaseDirectSound();
    std::unique_ptr<OSoundData> NewSoundData(const WavImage& image);

    OVolumeOut* WaveOutLine() { return waveOut_.get(); }
    bool IsLoaded(int id) const { return sounds.count(id) != 0; }
    bool HasDevice() const { return device_ != nullptr; }

    uint8_t enabled = 1;
    int startVolume = -1;
    int volume = 0x8000;
    int mode = 0;  // 0 PlaySound, 1 DirectSound
    std::map<int, WavInfoStruct> sounds;

  private:
    std::unique_ptr<platform::SoundOut> device_;
    std::unique_ptr<OVolumeOut> waveOut_;
    std::vector<uint32_t> startChannels_;
};

extern OSound gSound;
