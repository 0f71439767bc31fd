/*
 * Builds the intro and the dialogs for start-up. CreateDialog picks the dialog to build from the
 * address of its global slot. Build sizes each dialog from its class's frame picture in
 * gFramePictures and initialises it. ConnectDialogs then points the dialogs and the intro at the
 * game screen.
 */
#include "app/game/dialogs_setup.h"

#include <memory>

#include "app/dialogs/confirm_wnd.h"
#include "app/dialogs/dialog_game.h"
#include "app/dialogs/dialog_show.h"
#include "app/dialogs/game_over_wnd.h"
#include "app/dialogs/help_text_wnd.h"
#include "app/dialogs/intro_wnd.h"
#include "app/dialogs/options_wnd.h"
#include "app/dialogs/pick_game_wnd.h"
#include "app/dialogs/players_wnd.h"
#include "app/dialogs/top10_wnd.h"
#include "app/game/game_wnd.h"
#include "toolkit/shared_assets.h"

namespace {

// A dialog is its frame picture plus 5 pixels for the shadow.
template <class T>
std::unique_ptr<OEngine> Build(OWindow* window) {
    // A negative or too large frame index, or an empty picture entry, gives null instead of a
    // dialog; a 300 x 200 frame picture makes a 305 x 205 dialog.
    const int frame = T::kFrame;
    if (frame < 0 || static_cast<size_t>(frame) >= gFramePictures.size() || !gFramePictures[frame])
        return nullptr;
    const OClip* f = gFramePictures[frame].get();
    auto d = std::make_unique<T>(window, 0, 0, f->width + 5, f->height + 5);
    // When Init fails, the unique_ptr destroys the dialog and null is returned.
    if (!d->Init()) return nullptr;
    return d;
}

}  // namespace

std::unique_ptr<OEngine> CreateIntroScreen(OWindow* window) {
    auto intro = std::make_unique<AIntroWnd>(window, 0, 0, kIntroSize, kIntroSize);
    intro->backgroundColor = AIntroWnd::kBackgroundColor;
    return intro;
}

// Compares the slot's address, not its value, so it works while every slot is still null; any
// other slot, gIntroWnd included, gives null.
std::unique_ptr<OEngine> CreateDialog(OEngine** slot, OWindow* window) {
    if (slot == &gHelpWnd) return Build<AHelpTextWnd>(window);
    if (slot == &gPickGameWnd) return Build<APickGameWnd>(window);
    if (slot == &gGameOverWnd) return Build<AGameOverWnd>(window);
    if (slot == &gOptionsWnd) return Build<AOptionsWnd>(window);
    if (slot == &gTop10Wnd) return Build<ATop10Wnd>(window);
    if (slot == &gRestartWnd) return Build<ARestartWnd>(window);
    if (slot == &gRestartWnd2) return Build<ARestartWnd2>(window);
    if (slot == &gClearTop10Wnd) return Build<AClearTop10Wnd>(window);
    if (slot == &gExitWnd) return Build<AExitWnd>(window);
    return nullptr;
}

void ConnectDialogs(AGameWnd& game, OEngine* intro) {
    gDialogGame = &game;
    if (auto* introWnd = dynamic_cast<AIntroWnd*>(intro)) introWnd->gameScreen = &game;
}
