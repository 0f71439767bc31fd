#pragma once
// Where the start-up gets its intro and dialogs. Each returns a screen built at (0, 0) with its size and
// already initialised, or null when that screen does not exist (yet).
class OEngine;
class OWindow;

OEngine* CreateIntroScreen(OWindow* window);
// slot: the dialog's global (see dialog_show.h), telling which dialog to build.
OEngine* CreateDialog(OEngine** slot, OWindow* window);
