#include "platform/fluid/fluid_sequencer.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/file_read.h"
#include "platform/midi_file.h"
#include "platform/thread_time.h"

namespace audio {
namespace {

// The player would take a broken or oversized song as it is (and parses it on the audio thread): only
// files that pass the check reach it.
bool ReadMidi(const std::string& path, std::vector<uint8_t>& data) {
    return platform::ReadRegularFile(path, kMaxMidiBytes, data) && CheckMidiFile(data);
}

// The synthesizer library and the two dozen libraries it brings are loaded when the first sequencer is made,
// not with the program: the intro is on screen sooner. Without it every sequencer has no synthesizer.
struct FluidApi {
    decltype(&::fluid_set_log_function) fluid_set_log_function = nullptr;
    decltype(&::new_fluid_settings) new_fluid_settings = nullptr;
    decltype(&::delete_fluid_settings) delete_fluid_settings = nullptr;
    decltype(&::fluid_settings_setnum) fluid_settings_setnum = nullptr;
    decltype(&::fluid_settings_setint) fluid_settings_setint = nullptr;
    decltype(&::fluid_settings_setstr) fluid_settings_setstr = nullptr;
    decltype(&::new_fluid_synth) new_fluid_synth = nullptr;
    decltype(&::delete_fluid_synth) delete_fluid_synth = nullptr;
    decltype(&::fluid_synth_sfload) fluid_synth_sfload = nullptr;
    decltype(&::fluid_synth_all_sounds_off) fluid_synth_all_sounds_off = nullptr;
    decltype(&::fluid_synth_get_active_voice_count) fluid_synth_get_active_voice_count = nullptr;
    decltype(&::fluid_synth_write_float) fluid_synth_write_float = nullptr;
    decltype(&::new_fluid_player) new_fluid_player = nullptr;
    decltype(&::delete_fluid_player) delete_fluid_player = nullptr;
    decltype(&::fluid_player_add_mem) fluid_player_add_mem = nullptr;
    decltype(&::fluid_player_play) fluid_player_play = nullptr;
    decltype(&::fluid_player_stop) fluid_player_stop = nullptr;
    decltype(&::fluid_player_get_status) fluid_player_get_status = nullptr;
    bool ok = false;
};

const FluidApi& F() {
    static const FluidApi api = [] {
        FluidApi f;
        void* lib = dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return f;
        bool all = true;
        auto Load = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            all = all && fn;
        };
        Load(f.fluid_set_log_function, "fluid_set_log_function");
        Load(f.new_fluid_settings, "new_fluid_settings");
        Load(f.delete_fluid_settings, "delete_fluid_settings");
        Load(f.fluid_settings_setnum, "fluid_settings_setnum");
        Load(f.fluid_settings_setint, "fluid_settings_setint");
        Load(f.fluid_settings_setstr, "fluid_settings_setstr");
        Load(f.new_fluid_synth, "new_fluid_synth");
        Load(f.delete_fluid_synth, "delete_fluid_synth");
        Load(f.fluid_synth_sfload, "fluid_synth_sfload");
        Load(f.fluid_synth_all_sounds_off, "fluid_synth_all_sounds_off");
        Load(f.fluid_synth_get_active_voice_count, "fluid_synth_get_active_voice_count");
        Load(f.fluid_synth_write_float, "fluid_synth_write_float");
        Load(f.new_fluid_player, "new_fluid_player");
        Load(f.delete_fluid_player, "delete_fluid_player");
        Load(f.fluid_player_add_mem, "fluid_player_add_mem");
        Load(f.fluid_player_play, "fluid_player_play");
        Load(f.fluid_player_stop, "fluid_player_stop");
        Load(f.fluid_player_get_status, "fluid_player_get_status");
        f.ok = all;
        return f;
    }();
    return api;
}

void QuietLogs() {
    static std::once_flag once;
    std::call_once(once, [] {
        F().fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        F().fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        F().fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    });
}

// A regular file that starts as a SoundFont (or the DLS files the synthesizer also takes) does: anything else
// would only have the synthesizer's own complaints printed, lines of them, before the player is told.
bool LooksLikeSoundFont(const std::string& path) {
    if (path.empty()) return false;
    const platform::UniqueFile f{platform::OpenRegularFile(path)};
    char head[12];
    if (!f || std::fread(head, 1, sizeof head, f.get()) != sizeof head) return false;
    const std::string_view riff(head, 4), form(head + 8, 4);
    return riff == "RIFF" && (form == "sfbk" || form == "DLS ");
}

// Without a SoundFont the songs play on in silence and the Music box stays ticked: the player is told why,
// once a run, when the first song is opened.
void ReportNoSoundFont(const std::string& path) {
    static std::once_flag once;
    std::call_once(once, [&] {
        const std::string what = path.empty() ? "no General MIDI SoundFont is installed"
                                              : path + " is not a SoundFont that can be read";
        std::fprintf(stderr,
                     "Music is off: %s. Install fluid-soundfont-gm or timgm6mb-soundfont, or set "
                     "GLIMMERHOLD_SOUNDFONT to a .sf2 file.\n",
                     what.c_str());
        std::fflush(stderr);
    });
}

class FluidSequencer final : public platform::Sequencer {
  public:
    FluidSequencer(Mixer& mixer, std::string soundFont, CpuClock cpuClock)
        : mixer_(mixer), soundFont_(std::move(soundFont)), cpu_(std::move(cpuClock)) {
        if (!cpu_) cpu_ = platform::ThreadCpuSeconds;
        if (!F().ok) return;
        QuietLogs();
        settings_ = F().new_fluid_settings();
        F().fluid_settings_setnum(settings_, "synth.sample-rate", kRate);
        // The generated songs peak about 15 dB above their RMS: this puts them a few dB under the effects at
        // the top of both sliders, with room left for every effect at once.
        F().fluid_settings_setnum(settings_, "synth.gain", 1.3);
        F().fluid_settings_setint(settings_, "synth.threadsafe-api", 1);
        F().fluid_settings_setstr(settings_, "player.timing-source", "sample");
        synth_ = F().new_fluid_synth(settings_);
        if (synth_)
            source_ = mixer_.AddSource([this](float* out, int frames) { return Render(out, frames); });
    }
    ~FluidSequencer() override {
        if (source_) mixer_.RemoveSource(source_);
        {
            std::lock_guard lock(mu_);
            DropPlayer();
        }
        if (synth_) F().delete_fluid_synth(synth_);
        if (settings_) F().delete_fluid_settings(settings_);
    }

    bool Open(const std::string& path) override {
        Close(true);
        if (!synth_) return false;
        std::vector<uint8_t> data;
        if (!ReadMidi(path, data)) return false;
        // A song that could not keep up once is not tried again, whatever its name now.
        const size_t key =
            std::hash<std::string_view>{}({reinterpret_cast<const char*>(data.data()), data.size()});
        {
            std::lock_guard lock(mu_);
            if (slowSongs_.contains(key)) return false;
        }
        data = WithoutSysex(data);
        // Loaded on first use, on the caller's thread, while nothing renders the synthesizer.
        if (!fontTried_) {
            fontTried_ = true;
            // The synthesizer opens the file itself, and would wait on a FIFO.
            if (!LooksLikeSoundFont(soundFont_) ||
                F().fluid_synth_sfload(synth_, soundFont_.c_str(), 1) == FLUID_FAILED)
                ReportNoSoundFont(soundFont_);
        }
        fluid_player_t* player = F().new_fluid_player(synth_);
        if (!player) return false;
        if (F().fluid_player_add_mem(player, data.data(), data.size()) != FLUID_OK) {
            F().delete_fluid_player(player);
            return false;
        }
        std::lock_guard lock(mu_);
        player_ = player;
        paused_ = false;
        path_ = path;
        key_ = key;
        budget_.Reset();
        return true;
    }
    void Play() override {
        std::lock_guard lock(mu_);
        if (player_) F().fluid_player_play(player_), paused_ = false;
    }
    void Pause() override {
        std::lock_guard lock(mu_);
        if (player_ && F().fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING) {
            F().fluid_player_stop(player_);
            paused_ = true;
        }
    }
    void Resume() override {
        std::lock_guard lock(mu_);
        if (player_ && paused_) F().fluid_player_play(player_), paused_ = false;
    }
    void Close(bool /*wait*/) override {
        std::lock_guard lock(mu_);
        DropPlayer();
    }
    std::optional<std::string> Mode() override {
        std::lock_guard lock(mu_);
        if (!player_) return std::nullopt;
        if (tooSlow_) {
            ReportTooSlow();
            return "stopped";
        }
        if (paused_) return "paused";
        return F().fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING ? "playing" : "stopped";
    }

  private:
    void ReportTooSlow() {
        if (reported_) return;
        reported_ = true;
        std::fprintf(stderr,
                     "Music: %s cannot be rendered in time (%.1f s of CPU over %.0f s of song); skipped.\n",
                     path_.c_str(), budget_.WindowCost(), RenderBudget::kWindowSeconds);
    }
    void DropPlayer() {
        if (!player_) return;
        if (tooSlow_) ReportTooSlow();
        tooSlow_ = reported_ = false;
        F().fluid_player_stop(player_);
        F().delete_fluid_player(player_);
        player_ = nullptr;
        paused_ = false;
        aheadAt_ = aheadEnd_ = 0;
        F().fluid_synth_all_sounds_off(synth_, -1);
    }
    // Only while a song plays and until what it left sounding has died away (its voices, then the reverb's
    // tail): a stopped, paused or finished song renders nothing.
    bool Sounding(int frames) {
        if (F().fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING ||
            F().fluid_synth_get_active_voice_count(synth_) > 0)
            tailFrames_ = kTailFrames;
        else if (tailFrames_ <= 0)
            return false;
        else
            tailFrames_ -= frames;
        return true;
    }
    // Renders frames into out from sample offset at, charging the song for the CPU time it takes; a song
    // over its budget is stopped where it is and renders nothing more.
    void Write(int frames, float* out, int at) {
        const double start = cpu_();
        F().fluid_synth_write_float(synth_, frames, out, at, 2, out, at + 1, 2);
        if (!budget_.Add(cpu_() - start, frames)) return;
        tooSlow_ = true;
        slowSongs_.insert(key_);
        F().fluid_player_stop(player_);
        F().fluid_synth_all_sounds_off(synth_, -1);
    }
    // The synthesizer renders several device periods at once and the rest waits in ahead_: every call
    // brings its voices, samples and reverb back into the cache, which costs more than a period's rendering.
    // The music no longer depends on how the device cuts its periods, as long as they are shorter.
    bool Render(float* out, int frames) {
        std::lock_guard lock(mu_);
        if (!player_ || tooSlow_) return false;
        for (int done = 0; done < frames;) {
            if (aheadAt_ == aheadEnd_) {
                if (!Sounding(kAheadFrames)) {
                    if (done == 0) return false;
                    std::fill(out + 2 * done, out + 2 * frames, 0.0f);
                    return true;
                }
                if (frames - done >= kAheadFrames) {
                    Write(frames - done, out, 2 * done);
                    return true;
                }
                Write(kAheadFrames, ahead_.data(), 0);
                aheadAt_ = 0, aheadEnd_ = kAheadFrames;
            }
            const int n = std::min(frames - done, aheadEnd_ - aheadAt_);
            std::copy_n(ahead_.data() + 2 * aheadAt_, 2 * n, out + 2 * done);
            aheadAt_ += n, done += n;
        }
        return true;
    }
    static constexpr int kTailFrames = kRate * 5;
    // About 93 ms: four periods of the device. A closed song's rendered rest is dropped.
    static constexpr int kAheadFrames = 4096;

    Mixer& mixer_;
    std::string soundFont_;
    bool fontTried_ = false;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int source_ = 0;
    CpuClock cpu_;
    std::mutex mu_;  // the player, against the output thread
    fluid_player_t* player_ = nullptr;
    bool paused_ = false;
    std::string path_;
    size_t key_ = 0;  // of the open song's bytes
    RenderBudget budget_;
    bool tooSlow_ = false, reported_ = false;
    std::set<size_t> slowSongs_;
    int tailFrames_ = kTailFrames;
    std::vector<float> ahead_ = std::vector<float>(2 * kAheadFrames);
    int aheadAt_ = 0, aheadEnd_ = 0;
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

std::unique_ptr<platform::Sequencer> MakeFluidSequencer(Mixer& mixer, const std::string& soundFont,
                                                        CpuClock cpuClock) {
    return std::make_unique<FluidSequencer>(mixer, soundFont, std::move(cpuClock));
}

}  // namespace audio
