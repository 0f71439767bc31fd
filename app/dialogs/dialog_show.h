#pragma once
// The dialogs' globals and their show functions: each dialog centred in the fixed 800 x 600 area and shown
// over the current screen. The globals own nothing: the start-up's owner of the screens sets them and
// clears them before the dialogs go; a null dialog is not shown.
class OEngine;

extern OEngine* gHelpWnd;
extern OEngine* gPickGameWnd;
extern OEngine* gGameOverWnd;
extern OEngine* gOptionsWnd;
extern OEngine* gTop10Wnd;
extern OEngine* gRestartWnd;
extern OEngine* gRestartWnd2;  // the players dialog
extern OEngine* gClearTop10Wnd;
extern OEngine* gExitWnd;
extern OEngine* gIntroWnd;

// Plays effect 1 after showing.
void ShowGameOverScreen();
void ShowHelpScreen();
void ShowPickGameScreen();
void ShowPlayersScreen();
void ShowClearTop10Screen();
void ShowTop10Screen();
void ShowExitScreen();
void ShowOptionsScreen();
void ShowRestartScreen();
