#include "app/game/dialogs_setup.h"

// Filled in as the intro and the dialogs arrive.
OEngine* CreateIntroScreen(OWindow*) {
    return nullptr;
}
OEngine* CreateDialog(OEngine**, OWindow*) {
    return nullptr;
}
