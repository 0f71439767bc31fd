#pragma once
// The whole program on the headless back end for fuzz targets that feed files to its screens: started once
// in a scratch folder that links the generated data, as the game starts, up to the board screen.
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/game/battle_field.h"
#include "app/game/scratch_program_testing.h"
#include "app/main_window.h"
#include "platform/events.h"
#include "platform/headless/headless.h"

namespace fuzzprogram {

namespace fs = std::filesystem;

constexpr int kTickMs = 30;

// One frame as the loop runs it: the events due, then the tick.
inline void Tick() {
    headless::AdvanceTime(kTickMs);
    platform::Event e;
    while (platform::PollEvent(e)) gMainWindow.HandleEvent(e);
    gMainWindow.OnTick(kTickMs);
}

// The game reads and writes in its folder only while an Inside lives; between inputs the working folder is
// libFuzzer's again, whose corpus paths are relative to it.
class Program {
  public:
    explicit Program(const char* name) : scratch_(name) {
        folder_ = fs::current_path();
        if (!gMainWindow.Create("Glimmerhold", "OMainWindow", 800, 600)) std::abort();
        gMainWindow.ShowAndUpdate();
        for (int i = 0; i < 2000 && gActiveScreen.current != gGame; ++i) Tick();
        if (!gGame || gActiveScreen.current != gGame) std::abort();
        std::error_code ec;
        fs::current_path(start_, ec);
    }
    // For the length of one input: the game's folder, and the board screen in front.
    struct Inside {
        explicit Inside(const Program& p) {
            fs::current_path(p.folder_);
            for (int i = 0; i < 8 && gActiveScreen.current && gActiveScreen.current != gGame; ++i)
                gActiveScreen.current->Close(0);
        }
        ~Inside() {
            std::error_code ec;
            fs::current_path(start_, ec);
        }
    };

  private:
    static inline const fs::path start_ = fs::current_path();
    gameflow::ScratchProgram scratch_;
    fs::path folder_;
};

}  // namespace fuzzprogram
