#include "platform/fluid/fluid_sequencer.h"

#include <fluidsynth.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "platform/fluid/midi_length.h"

namespace audio {
namespace {

// Standard MIDI files bigger than this are refused rather than read whole.
constexpr std::uintmax_t kMaxMidiBytes = 16u << 20;

// The player would take a broken or oversized song as it is (and parses it on the audio thread): only
// files that pass the check reach it.
bool ReadMidi(const std::string& path, std::vector<uint8_t>& data) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size < 14 || size > kMaxMidiBytes) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    data.resize(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) return false;
    return CheckMidiFile(data);
}

void QuietLogs() {
    static std::once_flag once;
    std::call_once(once, [] {
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}

class FluidSequencer final : public platform::Sequencer {
  public:
    FluidSequencer(Mixer& mixer, std::string soundFont) : mixer_(mixer), soundFont_(std::move(soundFont)) {
        QuietLogs();
        settings_ = new_fluid_settings();
        fluid_settings_setnum(settings_, "synth.sample-rate", kRate);
        // The generated songs peak about 15 dB above their RMS: this puts them a few dB under the effects at
        // the top of both sliders, with room left for every effect at once.
        fluid_settings_setnum(settings_, "synth.gain", 1.3);
        fluid_settings_setint(settings_, "synth.threadsafe-api", 1);
        fluid_settings_setstr(settings_, "player.timing-source", "sample");
        synth_ = new_fluid_synth(settings_);
        if (synth_) source_ = mixer_.AddSource([this](float* out, int frames) { Render(out, frames); });
    }
    ~FluidSequencer() override {
        if (source_) mixer_.RemoveSource(source_);
        {
            std::lock_guard lock(mu_);
            DropPlayer();
        }
        if (synth_) delete_fluid_synth(synth_);
        if (settings_) delete_fluid_settings(settings_);
    }

    bool Open(const std::string& path) override {
        Close(true);
        if (!synth_) return false;
        std::vector<uint8_t> data;
        if (!ReadMidi(path, data)) return false;
        // Loaded on first use, on the caller's thread, while nothing renders the synthesizer.
        if (!fontTried_) {
            fontTried_ = true;
            if (!soundFont_.empty() && std::filesystem::exists(soundFont_))
                fluid_synth_sfload(synth_, soundFont_.c_str(), 1);
        }
        fluid_player_t* player = new_fluid_player(synth_);
        if (!player) return false;
        if (fluid_player_add_mem(player, data.data(), data.size()) != FLUID_OK) {
            delete_fluid_player(player);
            return false;
        }
        std::lock_guard lock(mu_);
        player_ = player;
        paused_ = false;
        return true;
    }
    void Play() override {
        std::lock_guard lock(mu_);
        if (player_) fluid_player_play(player_), paused_ = false;
    }
    void Pause() override {
        std::lock_guard lock(mu_);
        if (player_ && fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING) {
            fluid_player_stop(player_);
            paused_ = true;
        }
    }
    void Resume() override {
        std::lock_guard lock(mu_);
        if (player_ && paused_) fluid_player_play(player_), paused_ = false;
    }
    void Close(bool /*wait*/) override {
        std::lock_guard lock(mu_);
        DropPlayer();
    }
    std::optional<std::string> Mode() override {
        std::lock_guard lock(mu_);
        if (!player_) return std::nullopt;
        if (paused_) return "paused";
        return fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING ? "playing" : "stopped";
    }

  private:
    void DropPlayer() {
        if (!player_) return;
        fluid_player_stop(player_);
        delete_fluid_player(player_);
        player_ = nullptr;
        paused_ = false;
        fluid_synth_all_sounds_off(synth_, -1);
    }
    void Render(float* out, int frames) {
        std::lock_guard lock(mu_);
        if (!player_) return;
        fluid_synth_write_float(synth_, frames, out, 0, 2, out, 1, 2);
    }

    Mixer& mixer_;
    std::string soundFont_;
    bool fontTried_ = false;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int source_ = 0;
    std::mutex mu_;  // the player, against the output thread
    fluid_player_t* player_ = nullptr;
    bool paused_ = false;
};

}  // namespace

std::string FindSoundFont() {
    if (const char* env = std::getenv("GLIMMERHOLD_SOUNDFONT"); env && *env) return env;
    for (const char* path : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                             "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2"}) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) return path;
    }
    return {};
}

std::unique_ptr<platform::Sequencer> MakeFluidSequencer(Mixer& mixer, const std::string& soundFont) {
    return std::make_unique<FluidSequencer>(mixer, soundFont);
}

}  // namespace audio
