/*
 * Holds one global slot per dialog, each null until start-up fills it, and opens the dialog in a
 * slot centred over the screen. The game-over screen also plays its sound effect, and the players
 * screen is the dialog in gRestartWnd2. ConnectDialogs here gives the dialogs gGame itself as
 * their game.
 */
#include "app/game/dialog_show.h"

#include "app/dialog_openers.h"
#include "app/dialogs/intro_wnd.h"
#include "app/dialogs/options_wnd.h"
#include "app/dialogs/pick_game_wnd.h"
#include "app/dialogs/top10_wnd.h"
#include "app/game/battle_field.h"
#include "engine/screen/engine.h"
#include "toolkit/sound_hooks.h"

OEngine* gHelpWnd = nullptr;
OEngine* gPickGameWnd = nullptr;
OEngine* gGameOverWnd = nullptr;
OEngine* gOptionsWnd = nullptr;
OEngine* gTop10Wnd = nullptr;
OEngine* gRestartWnd = nullptr;
OEngine* gRestartWnd2 = nullptr;
OEngine* gClearTop10Wnd = nullptr;
OEngine* gExitWnd = nullptr;
OEngine* gIntroWnd = nullptr;

namespace {
// Every Show function goes through here, so centring is decided in one place.
void Open(OEngine* dialog) {
    ShowCentredDialog(dialog);
}
}  // namespace

void ConnectDialogs() {
    gDialogGame = gGame;
    if (auto* intro = dynamic_cast<AIntroWnd*>(gIntroWnd)) intro->gameScreen = gGame;
}

void ShowGameOverScreen() {
    Open(gGameOverWnd);
    PlayEffect(kSoundGameOver, false);
}
void ShowHelpScreen() {
    Open(gHelpWnd);
}
void ShowPickGameScreen() {
    Open(gPickGameWnd);
}
void ShowPlayersScreen() {
    Open(gRestartWnd2);
}
void ShowClearTop10Screen() {
    Open(gClearTop10Wnd);
}
void ShowTop10Screen() {
    Open(gTop10Wnd);
}
void ShowExitScreen() {
    Open(gExitWnd);
}
void ShowOptionsScreen() {
    Open(gOptionsWnd);
}
void ShowRestartScreen() {
    Open(gRestartWnd);
}
