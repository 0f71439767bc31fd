#pragma once
// Where the start-up gets its intro and dialogs. Each returns a screen built at (0, 0) with its size and
// already initialised, or null when that screen does not exist (yet).
#include <memory>

class AGameWnd;
class OEngine;
class OWindow;

std::unique_ptr<OEngine> CreateIntroScreen(OWindow* window);
// slot: the dialog's global (see dialog_show.h), telling which dialog to build.
std::unique_ptr<OEngine> CreateDialog(OEngine** slot, OWindow* window);
// Points the dialogs and the intro (when there is one) at the game screen once every screen exists.
void ConnectDialogs(AGameWnd& game, OEngine* intro);
