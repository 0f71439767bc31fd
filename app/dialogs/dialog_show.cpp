/*
 * Defines the dialog pointers, all null until start-up sets them, and one show function per
 * dialog. Each show function hands its pointer to the centring opener, so a dialog that was never
 * set is skipped without error.
 */
#include "app/dialogs/dialog_show.h"

#include "app/dialog_openers.h"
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

// The game-over effect plays even when no game-over dialog is set, because the opener simply
// returns for null.
void ShowGameOverScreen() {
    ShowCentredDialog(gGameOverWnd);
    PlayEffect(kSoundGameOver, false);
}
void ShowHelpScreen() {
    ShowCentredDialog(gHelpWnd);
}
void ShowPickGameScreen() {
    ShowCentredDialog(gPickGameWnd);
}
void ShowPlayersScreen() {
    ShowCentredDialog(gRestartWnd2);
}
void ShowClearTop10Screen() {
    ShowCentredDialog(gClearTop10Wnd);
}
void ShowTop10Screen() {
    ShowCentredDialog(gTop10Wnd);
}
void ShowExitScreen() {
    ShowCentredDialog(gExitWnd);
}
void ShowOptionsScreen() {
    ShowCentredDialog(gOptionsWnd);
}
void ShowRestartScreen() {
    ShowCentredDialog(gRestartWnd);
}
