// The program's entry: the main window as the game sets it up, then the loop. Exit code 0 after a normal
// close (and after --help or --version), 1 when the window cannot be made (after its message), 2 for an
// argument it does not take (after the usage), 3 when the game already runs in the current folder (after
// its message: the start did not happen, and a script can tell that from a display that failed), 255 from
// FatalExit.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/dialogs/results_payload.h"
#include "app/game/battle_field.h"
#include "app/main_window.h"
#include "engine/sound/music.h"
#include "engine/sound/sound_system.h"
#include "engine/window/fatal.h"
#include "engine/window/window.h"
#include "engine/window/window_icon.h"
#include "platform/entry.h"
#include "platform/folder_lock.h"
#include "platform/screen_size.h"
#include "toolkit/shared_assets.h"

const char* const kDataFolderMarker = kConfigFile;

namespace {
constexpr int kNoWindowExitCode = 1;
[[maybe_unused]] constexpr int kUsageExitCode = 2;
constexpr int kAlreadyRunningExitCode = 3;
}  // namespace

int GameMain(int showCommand) {
    // One copy per folder: a second one would play the same save and, ending last, write over the other's
    // scores and game. Taken before anything reads the save, held to the end of the process however it ends;
    // a folder that cannot be locked at all is played as before.
    const platform::FolderLock folder(".");
    if (folder.state() == platform::FolderLock::State::Busy) {
        std::error_code ec;
        const std::string here = std::filesystem::current_path(ec).string();
        ShowErrorMessage("Glimmerhold is already running in %s. Close it before starting another there.",
                         ec ? "this folder" : here.c_str());
        return kAlreadyRunningExitCode;
    }
    // Sound and music start in OMainWindow::OnCreate once the intro is on screen, not in static construction.
    InitSharedAssetGlobals();
    InitResultsStrings();
    // Every fatal start-up error (a missing shared picture, the configuration) stops the music thread and
    // leaves without running static destructors.
    SetFatalCleanup([] { gMusic.Shutdown(); });
    gMainWindow.backgroundColor = 0x000000;
    gMainWindow.noCaption = true;
    gMainWindow.noThickFrame = true;
    gMainWindow.SetFrameInterval(30);
    gMainWindow.iconFile = kWindowIconFile;
    // A script that starts the game must be able to tell that it never ran.
    int code = kNoWindowExitCode;
    // Made at the intro's size, which it shows first: the intro then needs no resize of the window, nor a
    // framebuffer at the game's size before its first frame.
    if (gMainWindow.Create("Glimmerhold", "OMainWindow", kIntroSize, kIntroSize, showCommand)) {
        gMainWindow.ShowAndUpdate();
        code = gMainWindow.Run();
    }
    ExitSharedAssetGlobals();
    FreeResultsStrings();
    StopSoundSystem();
    return code;
}

#ifndef _WIN32
namespace {

constexpr char kUsage[] =
    "Usage: glimmerhold [--help | --version]\n"
    "A board game for two: flood the hexagonal board with your colours before your opponent does.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

// The argument that is not one lone option, or null when there is none.
const char* UnexpectedArgument(int argc, char** argv) {
    if (argc < 2) return nullptr;
    const bool known = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "--version") == 0;
    if (!known) return argv[1];
    return argc > 2 ? argv[2] : nullptr;
}

}  // namespace

// The options are answered before the display or the sound is touched: they work without either.
int main(int argc, char** argv) {
    if (const char* arg = UnexpectedArgument(argc, argv)) {
        std::fprintf(stderr, "glimmerhold: unexpected argument '%s'\n%s", arg, kUsage);
        return kUsageExitCode;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2) {
        std::printf("glimmerhold %s\n", GH_VERSION);
        return 0;
    }
    return GameMain(1);
}
#endif
