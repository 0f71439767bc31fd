#pragma once
// One effect buffer of the effect device, filled from a WAV image.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound_out.h"

using WavImage = std::shared_ptr<const std::vector<uint8_t>>;

class OSoundData {
  public:
    explicit OSoundData(platform::SoundOut* device);
    ~OSoundData();
    OSoundData(const OSoundData&) = delete;
    OSoundData& operator=(const OSoundData&) = delete;

    // Takes the image and makes a buffer of its data size in its format; false when the image is refused.
    bool Load(WavImage image);
    // Copies the samples into the buffer. A buffer that refuses them stays silent, which is no failure.
    bool FillBuffer();
    // Volume 0..65535 as attenuation (hundredths of a dB, -3000..0).
    void SetVolume(int volume);
    // Restores and refills a lost buffer, rewinds on restart, then plays once.
    void Play(bool restart);
    // Parses the image's chunks; the image stays shared while the buffer may need a refill.
    bool MapWaveFile(WavImage image);
    void UnmapWaveFile();
    void Rewind();
    // Copies up to length bytes of samples from the read position; pads a short read with silence.
    uint32_t ReadSamples(uint8_t* destination, uint32_t length);
    uint32_t GetDataSize() const;

    static int Attenuation(int volume);

  private:
    WavImage view_;
    platform::PcmFormat format_;
    uint64_t dataOffset_ = 0;
    uint64_t position_ = 0;
    uint32_t dataSize_ = 0;
    std::unique_ptr<platform::SoundBuffer> buffer_;
    platform::SoundOut* device_;
};
