#include "app/game/dialog_show.h"

#include "app/dialog_openers.h"
#include "app/game/battle_field.h"
#include "app/game/dialog_link.h"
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
// A dialog opened over the game screen starts from the game screen's current fields; one opened over
// another dialog shares what that dialog is working on.
void Open(OEngine* dialog) {
    if (!dialog) return;
    if (gGame && gActiveScreen.current == gGame) gGameDialogLink.Pull();
    ShowCentredDialog(dialog);
}
}  // namespace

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
