// The Linux music's way to the synthesizer: any bytes as a ".mid" file go through the game's sequencer (the
// file check, the synthesizer library's player) and are played, paused and rendered for a while. One
// sequencer serves every input, as one serves every song of the game.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/audio_mix.h"
#include "platform/fluid/fluid_sequencer.h"

namespace fs = std::filesystem;

namespace {

// Not the working folder: libFuzzer keeps its corpus paths relative to it.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("gh_midi_fuzz_" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    static audio::Mixer mixer;
    static const auto sequencer = audio::MakeFluidSequencer(mixer, audio::FindSoundFont());
    const fs::path song = folder.path / "song.mid";
    std::ofstream(song, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!sequencer->Open(song.string())) {
        if (sequencer->Mode()) std::abort();  // a refused file leaves no device open
        return 0;
    }
    sequencer->Play();
    std::vector<float> out(2048 * audio::kChannels);
    // About a second of sound, paused and resumed once on the way.
    for (int chunk = 0; chunk < 24; ++chunk) {
        if (chunk == 8) sequencer->Pause();
        if (chunk == 10) sequencer->Resume();
        mixer.Render(out.data(), 2048);
        for (float s : out)
            if (!std::isfinite(s) || s < -1 || s > 1) std::abort();
        const auto mode = sequencer->Mode();
        if (!mode) std::abort();
        if (*mode == "stopped") break;
    }
    sequencer->Close(true);
    return 0;
}
