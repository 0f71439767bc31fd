#pragma once
// Sound effects out: the one fire-and-forget voice that plays a whole WAV image held in memory, and a device
// of separate effect buffers, each with its own attenuation, that sound together.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// The sample format of a PCM WAV file (its format chunk).
struct PcmFormat {
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint16_t bitsPerSample = 0;  // 8 (unsigned) or 16 (signed)
    uint16_t blockAlign = 0;     // bytes per frame
};

// One effect buffer: a whole sound, played once from its position, not looping.
class SoundBuffer {
  public:
    virtual ~SoundBuffer() = default;
    // Replaces the buffer's samples with bytes in the buffer's format (at most the size it was made with).
    virtual bool Fill(const uint8_t* bytes, size_t size) = 0;
    // Attenuation in hundredths of a decibel, -10000..0; the gain is 10^(att / 2000).
    virtual void SetAttenuation(int hundredthsDb) = 0;
    // Plays from the current position; restart first rewinds. Playing on while already sounding.
    virtual void Play(bool restart) = 0;
    virtual bool IsPlaying() const = 0;
    // A lost buffer has lost its samples: Restore, then Fill again.
    virtual bool IsLost() const = 0;
    virtual bool Restore() = 0;
};

// The device that makes effect buffers.
class SoundOut {
  public:
    virtual ~SoundOut() = default;
    // A silent buffer of size bytes in the given format; null when the format is refused.
    virtual std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, uint32_t size) = 0;
};

// Opens the effect device; null when there is no audio output.
std::unique_ptr<SoundOut> OpenSoundOut();

// The one process-wide voice: plays a WAV image asynchronously from a copy of its own. While a sound is
// playing, a request is dropped unless stopCurrent. False when dropped or when the image cannot be played.
bool PlaySoundImage(const uint8_t* image, size_t size, bool stopCurrent);
void StopSoundImage();

// Closes the audio output after every user of sound, music and mixer lines has stopped.
void ShutdownAudio();

}  // namespace platform
