#pragma once
// The whole program's surroundings on the headless back end, for tests and benchmarks: a fresh virtual
// clock, screen and audio, a scratch folder that links the generated game data (GH_DATA_DIR) as the current
// directory, and the sound system and shared globals started as the entry starts them. Undone in reverse.
#include <algorithm>
#include <filesystem>
#include <string>

#include "app/app_globals.h"
#include "app/dialogs/results_payload.h"
#include "engine/screen/engine.h"
#include "engine/sound/sound_system.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "toolkit/shared_assets.h"

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

namespace gameflow {

class ScratchProgram {
  public:
    explicit ScratchProgram(const std::string& name) {
        namespace fs = std::filesystem;
        headless::Reset();
        headless::ResetAudio();
        headless::SetScreenSize(1024, 768);
        headless::SetForeground(true);
        gActiveScreen = {};
        gNewGameNeeded = 0;
        // One folder, not a nest: a parameterised test's name has a '/' in it.
        std::string leaf = "gh_" + name + "_" + std::to_string(::getpid());
        std::replace(leaf.begin(), leaf.end(), '/', '_');
        dir_ = fs::temp_directory_path() / leaf;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path data = GH_DATA_DIR;
        // Linked where the system allows it (Windows may not), else copied.
        for (const char* entry : {"clp", "wav", "music", "vrel.cfg", "help.dat"}) {
            std::error_code ec;
            fs::create_symlink(data / entry, dir_ / entry, ec);
            if (ec) fs::copy(data / entry, dir_ / entry, fs::copy_options::recursive);
        }
        old_ = fs::current_path();
        fs::current_path(dir_);
        StartSoundSystem(1);
        InitSharedAssetGlobals();
        InitResultsStrings();
    }
    ~ScratchProgram() {
        FreeResultsStrings();
        ExitSharedAssetGlobals();
        StopSoundSystem();
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchProgram(const ScratchProgram&) = delete;
    ScratchProgram& operator=(const ScratchProgram&) = delete;

  private:
    std::filesystem::path dir_, old_;
};

}  // namespace gameflow
