// The sequencer of fluid_sequencer.h for builds without the synthesizer (the Windows cross builds of the
// headless back end): a song is timed from its file by the frames the mixer renders, and sounds silent.
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/file_read.h"
#include "platform/fluid/fluid_sequencer.h"
#include "platform/midi_file.h"
#include "platform/song_length.h"

namespace audio {
namespace {

class TimedSequencer final : public platform::Sequencer {
  public:
    explicit TimedSequencer(Mixer& mixer) : mixer_(mixer) {
        source_ = mixer_.AddSource([this](float*, int frames) {
            std::lock_guard lock(mu_);
            if (open_ && playing_) played_ += frames;
            return false;
        });
    }
    ~TimedSequencer() override { mixer_.RemoveSource(source_); }
    bool Open(const std::string& path) override {
        Close(true);
        std::vector<uint8_t> data;
        if (!platform::ReadRegularFile(path, kMaxMidiBytes, data) || !CheckMidiFile(data)) return false;
        const double seconds = SongSeconds(data);
        if (seconds < 0) return false;
        std::lock_guard lock(mu_);
        // A little tail, as the last notes die away.
        length_ = static_cast<uint64_t>((seconds + 0.5) * kRate);
        open_ = true, playing_ = false, paused_ = false, played_ = 0;
        return true;
    }
    void Play() override {
        std::lock_guard lock(mu_);
        if (open_) playing_ = true, paused_ = false;
    }
    void Pause() override {
        std::lock_guard lock(mu_);
        if (open_ && playing_ && played_ < length_) playing_ = false, paused_ = true;
    }
    void Resume() override {
        std::lock_guard lock(mu_);
        if (open_ && paused_) playing_ = true, paused_ = false;
    }
    void Close(bool) override {
        std::lock_guard lock(mu_);
        open_ = playing_ = paused_ = false;
    }
    std::optional<std::string> Mode() override {
        std::lock_guard lock(mu_);
        if (!open_) return std::nullopt;
        if (paused_) return "paused";
        return playing_ && played_ < length_ ? "playing" : "stopped";
    }

  private:
    Mixer& mixer_;
    int source_ = 0;
    std::mutex mu_;
    bool open_ = false, playing_ = false, paused_ = false;
    uint64_t played_ = 0, length_ = 0;
};

}  // namespace

std::string FindSoundFont() {
    return {};
}

std::unique_ptr<platform::Sequencer> MakeFluidSequencer(Mixer& mixer, const std::string&, CpuClock) {
    return std::make_unique<TimedSequencer>(mixer);
}

}  // namespace audio
