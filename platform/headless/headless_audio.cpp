/*
 * Stands in for the audio device with one mixer that every buffer, sound image, mixer line and
 * real sequencer renders into, and that tests pull frames from with PullAudio. AudioState, guarded
 * by its mutex, holds the device switch and the records of buffer and sequencer calls that tests
 * read back. Sequencers are either scripted, with modes moved by their own calls or forced by the
 * test, or the real synthesizer with its calls recorded; UseRealSequencer chooses between them at
 * the time MakeSequencer runs. Every sequencer call first passes through SeqCall, which can hold
 * the calling thread until the test lets it go.
 */
#include "platform/headless/headless_audio.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>

#include "platform/fluid/fluid_sequencer.h"
#include "platform/mixer_services.h"
#include "platform/sequencer.h"
#include "platform/sound_out.h"

namespace headless {
namespace {

class Buffer;

struct AudioState {
    std::mutex mu;
    std::condition_variable cv;
    // When false, the device-opening calls return null and sound images are dropped.
    bool device = true;
    bool realSequencer = false;
    bool blocking = false;
    int nextBuffer = 1;
    // The live buffers, so LoseSoundBuffers reaches only those not yet destroyed.
    std::set<Buffer*> buffers;
    std::vector<std::string> soundCalls, seqCalls;
    std::set<std::string> failingOpens;
    std::optional<std::string> forcedMode;
    // Raised by each SetSequencerMode; a scripted sequencer remembers the epoch of its last open
    // or mode change, so a forced mode applies once and a later call overrides it.
    uint64_t modeEpoch = 0;
};

// Never destroyed, like the real output, so objects released late still find it.
AudioState& S() {
    // Allocated and never deleted, so no exit-time destructor runs.
    static AudioState* s = new AudioState;
    return *s;
}
audio::Mixer& M() {
    static audio::Mixer* m = new audio::Mixer;
    return *m;
}

void RecordSound(std::string call) {
    // Takes the mutex itself, so it must not be called with the mutex held.
    std::lock_guard lock(S().mu);
    S().soundCalls.push_back(std::move(call));
}

class Buffer final : public platform::SoundBuffer {
  public:
    Buffer(const platform::PcmFormat& f, uint32_t size) : inner_(M(), f, size) {
        std::lock_guard lock(S().mu);
        // Ids count from 1 again after each ResetAudio.
        id_ = S().nextBuffer++;
        S().buffers.insert(this);
        S().soundCalls.push_back("create " + std::to_string(id_) + " " + std::to_string(size));
    }
    ~Buffer() override {
        std::lock_guard lock(S().mu);
        // Removed under the mutex so LoseSoundBuffers never reaches a destroyed buffer.
        S().buffers.erase(this);
    }
    bool Fill(const uint8_t* bytes, size_t size) override {
        RecordSound("fill " + std::to_string(id_) + " " + std::to_string(size));
        // The call is recorded even when the buffer is lost; a lost buffer takes no data and
        // reports failure.
        if (lost_) return false;
        return inner_.Fill(bytes, size);
    }
    void SetAttenuation(int att) override {
        RecordSound("attenuation " + std::to_string(id_) + " " + std::to_string(att));
        inner_.SetAttenuation(att);
    }
    void Play(bool restart) override {
        RecordSound("play " + std::to_string(id_) + (restart ? " restart" : ""));
        if (!lost_) inner_.Play(restart);
    }
    bool IsPlaying() const override { return !lost_ && inner_.IsPlaying(); }
    bool IsLost() const override { return lost_; }
    // Always succeeds; it clears the loss but puts no data back in the buffer.
    bool Restore() override {
        RecordSound("restore " + std::to_string(id_));
        lost_ = false;
        return true;
    }
    void Lose() {
        // Runs with the mutex held by LoseSoundBuffers, so it takes no lock.
        lost_ = true;
        inner_.Fill(nullptr, 0);
    }

  private:
    audio::MixerSoundBuffer inner_;
    int id_ = 0;
    bool lost_ = false;
};

class SoundOut final : public platform::SoundOut {
  public:
    std::unique_ptr<platform::SoundBuffer> CreateBuffer(const platform::PcmFormat& f,
                                                        uint32_t size) override {
        // Formats the mixer cannot play, or buffers of too many frames, are refused before
        // anything is recorded.
        if (!audio::IsPlayableFormat(f) || audio::ConvertedFrames(f, size) > audio::kMaxFrames)
            return nullptr;
        return std::make_unique<Buffer>(f, size);
    }
};

bool DeviceAvailable() {
    std::lock_guard lock(S().mu);
    return S().device;
}

// Every call is recorded and may be held while the test blocks the device.
void SeqCall(const std::string& call) {
    std::unique_lock lock(S().mu);
    S().seqCalls.push_back(call);
    // The call is recorded before the wait, and the wait releases the mutex, so a test can read
    // the commands and unblock while this thread is held.
    S().cv.wait(lock, [] { return !S().blocking; });
}

// The scripted device: open, play, pause and close move its mode; the test can force a mode.
class ScriptedSequencer final : public platform::Sequencer {
  public:
    bool Open(const std::string& path) override {
        SeqCall("open " + path);
        std::lock_guard lock(S().mu);
        // A failing path leaves the sequencer closed, and Mode then reports nothing.
        open_ = !S().failingOpens.count(path);
        mode_ = "stopped";
        // Taking the current epoch means a mode forced before this open does not apply to this
        // song.
        epoch_ = S().modeEpoch;
        return open_;
    }
    void Play() override { Set("play", "playing"); }
    void Pause() override { Set("pause", "paused"); }
    void Resume() override { Set("resume", "playing"); }
    void Close(bool wait) override {
        SeqCall(wait ? "close wait" : "close");
        std::lock_guard lock(S().mu);
        // The mode is kept, but Mode reports nothing until the next successful Open.
        open_ = false;
    }
    std::optional<std::string> Mode() override {
        SeqCall("status");
        std::lock_guard lock(S().mu);
        if (!open_) return std::nullopt;
        // A forced mode is taken once per SetSequencerMode, and only while the sequencer is open.
        if (S().forcedMode && S().modeEpoch != epoch_) mode_ = *S().forcedMode, epoch_ = S().modeEpoch;
        return mode_;
    }

  private:
    void Set(const std::string& call, const char* mode) {
        SeqCall(call);
        std::lock_guard lock(S().mu);
        // Calls on a closed sequencer are recorded but change nothing.
        if (open_) mode_ = mode, epoch_ = S().modeEpoch;
    }
    bool open_ = false;
    std::string mode_;
    uint64_t epoch_ = 0;
};

// The real synthesizer, with the calls recorded.
class RecordingSequencer final : public platform::Sequencer {
  public:
    RecordingSequencer() : inner_(audio::MakeFluidSequencer(M(), audio::FindSoundFont())) {}
    // The comma operator records the call, possibly waits while blocked, and only then passes it
    // to the real sequencer.
    bool Open(const std::string& path) override { return SeqCall("open " + path), inner_->Open(path); }
    void Play() override { SeqCall("play"), inner_->Play(); }
    void Pause() override { SeqCall("pause"), inner_->Pause(); }
    void Resume() override { SeqCall("resume"), inner_->Resume(); }
    void Close(bool wait) override { SeqCall(wait ? "close wait" : "close"), inner_->Close(wait); }
    std::optional<std::string> Mode() override { return SeqCall("status"), inner_->Mode(); }

  private:
    std::unique_ptr<platform::Sequencer> inner_;
};

}  // namespace

void ResetAudio() {
    // The mixer calls run before the lock is taken; line levels go back to their maximum and
    // unmuted.
    M().StopShared();
    for (auto kind : {audio::Line::WaveOut, audio::Line::Synthesizer, audio::Line::Master}) {
        M().SetLineValues(kind, {audio::kLineMax, audio::kLineMax});
        M().SetLineMute(kind, false);
    }
    std::lock_guard lock(S().mu);
    S().device = true;
    S().realSequencer = false;
    S().blocking = false;
    // Wakes every sequencer call held by blocking. The set of live buffers and the mode epoch are
    // kept.
    S().cv.notify_all();
    S().soundCalls.clear();
    S().nextBuffer = 1;
    S().seqCalls.clear();
    S().failingOpens.clear();
    S().forcedMode.reset();
}

void SetAudioDeviceAvailable(bool available) {
    std::lock_guard lock(S().mu);
    S().device = available;
}

std::vector<float> PullAudio(int frames) {
    // A negative frame count gives an empty vector; samples are interleaved by channel.
    std::vector<float> out(static_cast<size_t>(std::max(frames, 0)) * audio::kChannels);
    M().Render(out.data(), frames);
    return out;
}
audio::Mixer& AudioMixer() {
    return M();
}

std::vector<std::string> SoundCalls() {
    std::lock_guard lock(S().mu);
    return S().soundCalls;
}
void ClearSoundCalls() {
    std::lock_guard lock(S().mu);
    S().soundCalls.clear();
}

void LoseSoundBuffers() {
    std::lock_guard lock(S().mu);
    for (Buffer* b : S().buffers) b->Lose();
}

void SetLineValues(platform::MixerLineKind kind, uint32_t left, uint32_t right) {
    // Converted by cast, which relies on the two line enumerations having the same values.
    M().SetLineValues(static_cast<audio::Line>(kind), {left, right});
}

std::vector<uint32_t> LineValues(platform::MixerLineKind kind) {
    const auto v = M().LineValues(static_cast<audio::Line>(kind));
    return {v[0], v[1]};
}

std::vector<std::string> SequencerCommands() {
    std::lock_guard lock(S().mu);
    return S().seqCalls;
}
void ClearSequencerCommands() {
    std::lock_guard lock(S().mu);
    S().seqCalls.clear();
}
void FailSequencerOpen(const std::string& path) {
    std::lock_guard lock(S().mu);
    S().failingOpens.insert(path);
}
void SetSequencerMode(const std::string& mode) {
    std::lock_guard lock(S().mu);
    S().forcedMode = mode;
    // Any open scripted sequencer takes this mode at its next Mode call.
    ++S().modeEpoch;
}
void SetSequencerBlocking(bool block) {
    std::lock_guard lock(S().mu);
    S().blocking = block;
    S().cv.notify_all();
}
void UseRealSequencer(bool real) {
    std::lock_guard lock(S().mu);
    S().realSequencer = real;
}

}  // namespace headless

namespace platform {

std::unique_ptr<SoundOut> OpenSoundOut() {
    if (!headless::DeviceAvailable()) return nullptr;
    return std::make_unique<headless::SoundOut>();
}

bool PlaySoundImage(const uint8_t* image, size_t size, bool stopCurrent) {
    bool accepted = false;
    // With the device off the image never reaches the mixer and is recorded as dropped.
    if (headless::DeviceAvailable()) accepted = audio::PlayImage(headless::M(), image, size, stopCurrent);
    headless::RecordSound("playsound " + std::to_string(size) + (stopCurrent ? " stop" : " nostop") +
                          (accepted ? " accepted" : " dropped"));
    return accepted;
}

void StopSoundImage() {
    headless::RecordSound("stopsound");
    headless::M().StopShared();
}

void ShutdownAudio() {
    headless::M().StopShared();
}

std::unique_ptr<MixerLine> OpenMixerLine(MixerLineKind kind, ControlChangeFn onChange) {
    if (!headless::DeviceAvailable()) return nullptr;
    return audio::MakeMixerLine(headless::M(), kind, std::move(onChange));
}

std::unique_ptr<Sequencer> MakeSequencer() {
    bool real;
    {
        std::lock_guard lock(headless::S().mu);
        // The flag is read under the lock, but the sequencer is built outside it; the choice is
        // fixed for that sequencer's lifetime.
        real = headless::S().realSequencer;
    }
    if (real) return std::make_unique<headless::RecordingSequencer>();
    return std::make_unique<headless::ScriptedSequencer>();
}

}  // namespace platform
