#pragma once
// The program's own software mixer and the WAV handling shared by every back end: chunk parsing, PCM
// conversion to the output format, voices with gains, and the music source. No media library here.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sound_out.h"

namespace audio {

// The output: 44.1 kHz, interleaved stereo float samples in -1..1.
constexpr int kRate = 44100;
constexpr int kChannels = 2;
// Longest effect kept in memory, in output frames; longer images are refused.
constexpr size_t kMaxFrames = static_cast<size_t>(kRate) * 60;

struct WavInfo {
    platform::PcmFormat format;
    size_t dataOffset = 0;  // of the samples within the image
    uint32_t dataSize = 0;  // sample bytes, whole frames only
};

// Parses a RIFF WAVE image. Accepts PCM (or extensible PCM) with 8 or 16 bits and 1 or 2 channels at
// 1000..192000 Hz; every chunk size is checked against the image. False, with the reason, when refused.
bool ParseWav(const uint8_t* image, size_t size, WavInfo& info, std::string* why = nullptr);
bool IsPlayableFormat(const platform::PcmFormat& format);

// Output frames for size bytes of the given format.
size_t ConvertedFrames(const platform::PcmFormat& format, size_t size);
// PCM bytes to output samples, resampled by linear interpolation; mono goes to both channels.
std::vector<float> ConvertToOutput(const platform::PcmFormat& format, const uint8_t* bytes, size_t size);

// The canonical 44-byte-header WAV image of PCM bytes.
std::vector<uint8_t> BuildWav(const platform::PcmFormat& format, const std::vector<uint8_t>& data);
platform::PcmFormat MakePcmFormat(uint16_t channels, uint32_t rate, uint16_t bits);

// Gain of an attenuation in hundredths of a decibel.
float AttenuationGain(int hundredthsDb);

using Samples = std::shared_ptr<const std::vector<float>>;

enum class Line { WaveOut = 0, Synthesizer = 1, Master = 2 };
constexpr uint32_t kLineMax = 65535;

// Whether a music source keeps up with the song it plays: the CPU time its blocks cost, summed over the last
// window of song time, against a share of that time. Until the window has played, a song has the whole
// window's allowance, so neither a costly start nor one slow block stops it; what does is a song whose
// rendering takes more than the share of its playing time for as long as the window lasts. CPU time, not the
// wall clock: a render that waits for a core on a busy machine is not charged for the wait.
class RenderBudget {
  public:
    // The most of its own playing time a song's rendering may take. The output thread renders the song beside
    // the effects and the mix, and CPU time leaves out its waits for a core: at half, the other half of the
    // song's time is left for those and for a busy machine, so the device's buffer stays full; a song that
    // takes more is too close to not keeping up at all. The game's songs take about 3 % over their costliest
    // window: they keep up on a machine eight times slower.
    static constexpr double kMaxShareOfSongTime = 0.5;
    // A few seconds: long enough that a burst of new voices does not stop a song, short enough that one that
    // cannot keep up is stopped after a few seconds of it.
    static constexpr double kWindowSeconds = 4.0;

    // After each block: what it cost in seconds of CPU and how many frames of song it rendered. True once the
    // blocks in the window have cost more than the allowance.
    bool Add(double cost, int frames);
    void Reset();
    // CPU seconds charged to the window now.
    double WindowCost() const { return cost_; }

  private:
    struct Block {
        double cost;
        int frames;
    };
    std::deque<Block> blocks_;
    double cost_ = 0;
    int64_t frames_ = 0;
};

// Thread-safe: the output thread renders while the others play, fill and set gains. A voice holds its own
// reference to its samples, so nothing it reads can be freed under it. The music sources render outside the
// lock of the voices and lines: a call from the main thread never waits for the synthesizer.
class Mixer {
  public:
    Mixer();

    // The single shared voice (scaled by the wave-out line). False when dropped because it is busy.
    bool PlayShared(Samples samples, bool stopCurrent);
    void StopShared();
    bool SharedPlaying() const;

    // Effect voices, each with its own gain; played once, not looping.
    int NewVoice();
    void DeleteVoice(int voice);
    void SetVoiceSamples(int voice, Samples samples);
    void SetVoiceGain(int voice, float gain);
    // Sounding on while playing; a finished voice starts again from its start; restart rewinds first.
    void PlayVoice(int voice, bool restart);
    bool VoicePlaying(int voice) const;
    int PlayingVoices() const;

    // Line volumes, one raw value per channel (0..65535), and mutes. Observers hear of changes made by
    // anyone but themselves (token 0 is nobody).
    std::array<uint32_t, 2> LineValues(Line line) const;
    void SetLineValues(Line line, std::array<uint32_t, 2> values, int fromToken = 0);
    void SetLineMute(Line line, bool mute);
    int AddLineObserver(Line line, std::function<void()> changed);
    void RemoveLineObserver(int token);

    // Music: a source writes all frames (interleaved stereo) and returns true, or returns false having
    // written nothing while it is silent. It is scaled by the synthesizer line and must not call back into
    // the mixer. Once RemoveSource returns, the source is not called again.
    using Source = std::function<bool(float* out, int frames)>;
    int AddSource(Source source);
    void RemoveSource(int token);

    // Writes the next frames to out (frames * 2 samples), clipped to -1..1. When nothing sounds this is
    // one clear of out.
    void Render(float* out, int frames);

  private:
    struct Voice {
        Samples samples;
        size_t pos = 0;  // frames
        bool playing = false;
        float gain = 1.0f;
    };
    struct LineState {
        std::array<uint32_t, 2> values{kLineMax, kLineMax};
        bool mute = false;
    };
    struct Observer {
        int token;
        Line line;
        std::function<void()> changed;
    };
    static void MixVoice(Voice& v, float* out, int frames, float left, float right);
    std::array<float, 2> Gains(Line line) const;
    Voice* FindVoice(int id);
    const Voice* FindVoice(int id) const;

    mutable std::mutex mu_;  // everything below but the sources
    Voice shared_;
    std::vector<std::pair<int, Voice>> voices_;
    std::array<LineState, 3> lines_;
    std::vector<Observer> observers_;
    int nextId_ = 1;
    // Held by the output thread while the sources render, and by whoever adds or removes one.
    std::mutex sourcesMu_;
    std::vector<std::pair<int, Source>> sources_;
    std::vector<float> scratch_;
};

}  // namespace audio
