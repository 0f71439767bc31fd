#pragma once
// The sound services on top of our own mixer, shared by the back ends: they differ only in who pulls the
// mixer's output (an audio device or a test).
#include <memory>

#include "platform/audio_mix.h"
#include "platform/mixer.h"
#include "platform/sound_out.h"

namespace audio {

class MixerSoundBuffer : public platform::SoundBuffer {
  public:
    MixerSoundBuffer(Mixer& mixer, const platform::PcmFormat& format, uint32_t size);
    ~MixerSoundBuffer() override;
    bool Fill(const uint8_t* bytes, size_t size) override;
    void SetAttenuation(int hundredthsDb) override;
    void Play(bool restart) override;
    bool IsPlaying() const override;
    bool IsLost() const override { return false; }
    bool Restore() override { return true; }

  private:
    Mixer& mixer_;
    platform::PcmFormat format_;
    uint32_t size_;
    int voice_;
};

class MixerSoundOut : public platform::SoundOut {
  public:
    explicit MixerSoundOut(Mixer& mixer) : mixer_(mixer) {}
    std::unique_ptr<platform::SoundBuffer> CreateBuffer(const platform::PcmFormat& format,
                                                        uint32_t size) override;

  private:
    Mixer& mixer_;
};

// The shared voice: parses and converts the image into a copy the voice owns.
bool PlayImage(Mixer& mixer, const uint8_t* image, size_t size, bool stopCurrent);

// A line of the mixer: two channels, 0..65535.
std::unique_ptr<platform::MixerLine> MakeMixerLine(Mixer& mixer, platform::MixerLineKind kind,
                                                   platform::ControlChangeFn onChange);
constexpr uint32_t VolumeControlId(platform::MixerLineKind kind) {
    return 0x100 + static_cast<uint32_t>(kind);
}

}  // namespace audio
