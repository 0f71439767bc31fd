// The main window's start-up and shutdown: every screen is built once here and freed once at the end.
#include "app/dialog_openers.h"
#include "app/dialogs/intro_wnd.h"
#include "app/game/battle_field.h"
#include "app/game/dialog_show.h"
#include "app/game/dialogs_setup.h"
#include "app/main_window.h"
#include "engine/screen/engine.h"
#include "engine/sound/sound_system.h"
#include "toolkit/shared_assets.h"

namespace {
// The dialogs in the order they are built, and the order they are freed.
OEngine** const kDialogBuildOrder[] = {&gHelpWnd,    &gPickGameWnd, &gGameOverWnd,   &gOptionsWnd, &gTop10Wnd,
                                       &gRestartWnd, &gRestartWnd2, &gClearTop10Wnd, &gExitWnd};
OEngine** const kDialogFreeOrder[] = {&gGameOverWnd, &gHelpWnd,       &gExitWnd,
                                      &gRestartWnd,  &gClearTop10Wnd, &gTop10Wnd,
                                      &gOptionsWnd,  &gPickGameWnd,   &gRestartWnd2};

// Only reached when a test's fatal handler returns: nothing is saved at shutdown.
bool GiveUp() {
    delete gIntroWnd;
    gIntroWnd = nullptr;
    gActiveScreen = {};
    delete gGame;
    gGame = nullptr;
    return false;
}
}  // namespace

bool OMainWindow::OnCreate() {
    // The intro goes on screen first: everything below is work it does not need.
    gIntroWnd = CreateIntroScreen(this);
    if (gIntroWnd) {
        int sw = 0, sh = 0;
        GetScreenSize(sw, sh);
        SetPosition(IntroWindowOrigin(sw), IntroWindowOrigin(sh), kIntroSize, kIntroSize);
    }
    gActiveScreen.current = nullptr;
    if (gIntroWnd) {
        gIntroWnd->redrawMode = OEngine::kRedrawAll;
        gIntroWnd->Show(&gActiveScreen.current);
        // The intro is on screen while the pictures, dialogs and sounds load.
        UpdateNow();
    }
    // Opening the sound device and the synthesizer is work the intro does not need; the game screen below
    // sets their volumes.
    StartSoundSystem();
    // Reads and rewrites "vrel.dat" (a damaged one is kept aside first) and reads "vrel.cfg".
    gGame = new BattleField(this, 0, 0, 800, 600);
    if (!gGame->ConfigLoaded()) return GiveUp();
    // Every close request closes at once; the state is saved in OnDestroy, so nothing is lost.
    closeImmediately = true;
    if (!LoadCaptionPictures() || !LoadButtonPictures() || !LoadFramePictures()) return GiveUp();
    gGame->Start();
    gGame->backgroundColor = 0;
    gGame->redrawMode = OEngine::kRedrawDirty;
    for (OEngine** slot : kDialogBuildOrder) {
        *slot = CreateDialog(slot, this);
        if (!*slot) continue;
        (*slot)->backgroundColor = 0;
        (*slot)->redrawMode = OEngine::kRedrawDirty;
    }
    ConnectDialogs();
    LoadSoundEffects();
    // Without an intro the game screen takes the window at once, at its own size.
    if (!gIntroWnd) {
        int sw = 0, sh = 0;
        GetScreenSize(sw, sh);
        SetPosition((sw - AIntroWnd::kGameWidth) / 2, (sh - AIntroWnd::kGameHeight) / 2,
                    AIntroWnd::kGameWidth, AIntroWnd::kGameHeight);
        gGame->Show(&gActiveScreen.current);
    }
    return true;
}

void OMainWindow::OnDestroy() {
    if (gGame) {
        if (gGame->DemoMode) gGame->StopDemo(true);
        gGame->SaveSettings();
    }
    gActiveScreen = {};
    delete gIntroWnd;
    gIntroWnd = nullptr;
    delete gGame;
    gGame = nullptr;
    for (OEngine** slot : kDialogFreeOrder) {
        delete *slot;
        *slot = nullptr;
    }
    // Last: the dialogs' clones share these pictures' pixels.
    UnloadButtonPictures();
    UnloadCaptionPictures();
    UnloadFramePictures();
}
