// The program's entry: the main window as the game sets it up, then the loop. Exit code 0 after a normal
// close (and when the window cannot be made); 255 from FatalExit.
#include "app/main_window.h"

int main() {
    // Sound and music start here, in this order, not in static construction (engine/sound, not yet merged):
    //   gSound.Start(); gMusic.Start(); SetAudioLink(&link);  // link: an AAudioLink over gSound and gMusic
    //   SetFatalCleanup([] { gMusic.Shutdown(); });
    gMainWindow.backgroundColor = 0x000000;
    gMainWindow.noCaption = true;
    gMainWindow.noThickFrame = true;
    gMainWindow.SetFrameInterval(30);
    if (!gMainWindow.Create("Glimmerhold", "OMainWindow", 800, 600)) return 0;
    gMainWindow.ShowAndUpdate();
    const int code = gMainWindow.Run();
    //   gMusic.Shutdown(); gSound.Shutdown();
    return code;
}
