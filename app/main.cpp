// The program's entry: the main window as the game sets it up, then the loop. Exit code 0 after a normal
// close, 1 when the window cannot be made (after its message), 255 from FatalExit.
#include "app/dialogs/results_payload.h"
#include "app/game/battle_field.h"
#include "app/main_window.h"
#include "engine/sound/music.h"
#include "engine/sound/sound_system.h"
#include "engine/window/fatal.h"
#include "platform/entry.h"
#include "platform/screen_size.h"
#include "toolkit/shared_assets.h"

const char* const kDataFolderMarker = kConfigFile;

namespace {
constexpr int kNoWindowExitCode = 1;
}  // namespace

int GameMain(int showCommand) {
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
int main() {
    return GameMain(1);
}
#endif
