// The main window's start-up and shutdown: every screen is built once here and freed once at the end.
#include "app/dialog_openers.h"
#include "app/main_window.h"
#include "engine/screen/engine.h"

bool OMainWindow::OnCreate() {
    // 1. The game screen (not yet built): gGame = new BattleField(this, 0, 0, 800, 600). Its construction
    //    reads and writes "vrel.dat" (TGameState::LoadSettings(true), SaveSettings()) and ends the program
    //    through FatalExit when "vrel.cfg" cannot be read.
    // 2. The intro (not yet built): gIntroWnd = new AIntroWnd(this, 0, 0, 400, 400), background 0xC8C8C8,
    //    Prepare().
    // 3. The window at the intro's size, centred; it becomes visible here. Kept at 800 x 600 until the intro
    //    exists, so that the window is never shown empty at the wrong size.
    //    int sw, sh; GetScreenSize(sw, sh);
    //    SetPosition(IntroWindowOrigin(sw), IntroWindowOrigin(sh), kIntroSize, kIntroSize);
    // 4. The intro covers nothing and becomes current.
    gActiveScreen.current = nullptr;
    //    gIntroWnd->redrawMode = OEngine::kRedrawAll; gIntroWnd->Show(&gActiveScreen.current);
    // 5. Every close request closes at once; the state is saved in OnDestroy, so nothing is lost.
    closeImmediately = true;
    // 6. The shared pictures (toolkit): LoadCaptionPictures(), LoadButtonPictures(), LoadFramePictures();
    //    a missing file ends the program with FatalExit.
    // 7. gGame->Start(); 8. gGame->backgroundColor = 0; gGame->redrawMode = OEngine::kRedrawDirty;
    // 9. The dialogs, in this order: help, game kind, game over, options, top-10, new-game confirmation,
    //    players, clear-table confirmation, exit confirmation. Each at (0, 0) sized by its frame picture
    //    plus 5, stored in its global, Init(), then backgroundColor = 0 and redrawMode = kRedrawDirty.
    // 10. LoadSoundEffects() (toolkit).
    return true;
}

void OMainWindow::OnDestroy() {
    // 1-2. if (gGame) { if (gGame->DemoMode) gGame->StopDemo(true); gGame->SaveSettings(); }
    // 3. delete gIntroWnd.
    // 4. Delete the screens: game, game over, help, exit, new-game confirmation, clear-table confirmation,
    //    top-10, options, game kind, players. Every dialog goes before the shared pictures: clones share
    //    their pixels.
    // 5. UnloadButtonPictures(); UnloadCaptionPictures(); UnloadFramePictures();
}
