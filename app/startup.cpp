// The main window's start-up and shutdown: every screen is built once here and freed once at the end.
#include <array>
#include <ctime>
#include <iterator>
#include <memory>

#include "app/dialog_openers.h"
#include "app/dialogs/dialog_game.h"
#include "app/dialogs/dialog_show.h"
#include "app/dialogs/intro_wnd.h"
#include "app/game/battle_field.h"
#include "app/game/dialogs_setup.h"
#include "app/main_window.h"
#include "engine/random/main_random.h"
#include "engine/screen/engine.h"
#include "engine/sound/sound_system.h"
#include "platform/clock.h"
#include "platform/screen_size.h"
#include "platform/window.h"
#include "toolkit/shared_assets.h"

namespace {
// The dialogs in the order they are built; they go in the reverse order.
OEngine** const kDialogBuildOrder[] = {&gHelpWnd,    &gPickGameWnd, &gGameOverWnd,   &gOptionsWnd, &gTop10Wnd,
                                       &gRestartWnd, &gRestartWnd2, &gClearTop10Wnd, &gExitWnd};
}  // namespace

// The owner of every screen. Members go in the reverse order of their declaration: the intro, then the game
// screen, then the dialogs. The globals only point at them and are cleared before any of them goes.
class TScreens {
  public:
    ~TScreens() {
        gActiveScreen = {};
        gDialogGame = nullptr;
        gIntroWnd = nullptr;
        gGame = nullptr;
        for (OEngine** slot : kDialogBuildOrder) *slot = nullptr;
    }

    std::array<std::unique_ptr<OEngine>, std::size(kDialogBuildOrder)> dialogs;
    std::unique_ptr<BattleField> game;
    std::unique_ptr<OEngine> intro;
};

OMainWindow::OMainWindow() = default;
OMainWindow::~OMainWindow() = default;

bool OMainWindow::OnCreate() {
    screens_ = std::make_unique<TScreens>();
    // The intro goes on screen first: everything below is work it does not need.
    screens_->intro = CreateIntroScreen(this);
    gIntroWnd = screens_->intro.get();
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
    // The one place the generators are seeded, from clocks that differ between launches: the main thread's
    // sequence (deals, counters, the cipher's filler) from the system's running time, the music thread's own
    // from the calendar time.
    SeedMainRandom(platform::SystemMs());
    // Opening the sound device and the synthesizer is work the intro does not need; the game screen below
    // sets their volumes.
    StartSoundSystem(static_cast<uint32_t>(std::time(nullptr)));
    // Reads and rewrites "vrel.dat" (a damaged one is kept aside first) and reads "vrel.cfg".
    screens_->game =
        std::make_unique<BattleField>(this, 0, 0, platform::kScreenWidth, platform::kScreenHeight);
    gGame = screens_->game.get();
    // Every close request closes at once; the state is saved in OnDestroy, so nothing is lost.
    closeImmediately = true;
    LoadCaptionPictures();
    LoadButtonPictures();
    LoadFramePictures();
    gGame->Start();
    gGame->backgroundColor = 0;
    gGame->redrawMode = OEngine::kRedrawDirty;
    for (size_t i = 0; i < std::size(kDialogBuildOrder); ++i) {
        OEngine** const slot = kDialogBuildOrder[i];
        screens_->dialogs[i] = CreateDialog(slot, this);
        *slot = screens_->dialogs[i].get();
        if (!*slot) continue;
        (*slot)->backgroundColor = 0;
        (*slot)->redrawMode = OEngine::kRedrawDirty;
    }
    ConnectDialogs(*gGame, gIntroWnd);
    LoadSoundEffects();
    // Without an intro the game screen takes the window at once, at its own size.
    if (!gIntroWnd) {
        int sw = 0, sh = 0;
        GetScreenSize(sw, sh);
        SetPosition((sw - platform::kScreenWidth) / 2, (sh - platform::kScreenHeight) / 2,
                    platform::kScreenWidth, platform::kScreenHeight);
        gGame->Show(&gActiveScreen.current);
    }
    // A lost display ends the program from inside a display call, with no OnDestroy: the same save runs
    // there, from the moment the saved game is on the board (before, it would overwrite the one not yet
    // read).
    platform::SetDisplayLostHandler([this] { SaveState(); });
    return true;
}

void OMainWindow::SaveState() {
    if (!gGame) return;
    if (gGame->DemoMode) gGame->StopDemo(true);
    gGame->SaveSettings();
}

void OMainWindow::OnDestroy() {
    SaveState();
    platform::SetDisplayLostHandler(nullptr);
    screens_.reset();
    // Last: the dialogs' clones share these pictures' pixels.
    UnloadButtonPictures();
    UnloadCaptionPictures();
    UnloadFramePictures();
}
