// The program's entry: the main window as the game sets it up, then the loop. Exit code 0 after a normal
// close (and when the window cannot be made); 255 from FatalExit.
#include "app/dialogs/results_payload.h"
#include "app/main_window.h"
#include "engine/sound/music.h"
#include "engine/sound/sound_system.h"
#include "engine/window/fatal.h"
#include "platform/entry.h"
#include "toolkit/shared_assets.h"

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
    int code = 0;
    if (gMainWindow.Create("Glimmerhold", "OMainWindow", 800, 600, showCommand)) {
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
