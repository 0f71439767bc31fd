/*
 * Lets the player pick the game kind from a radio group, and offers a button that opens the
 * players screen. Show selects the current kind. OK takes the selection and switches to it at
 * once, unless the kind changes while the game has a positive score. In that case the restart
 * screen is shown, and OnChildClosed applies the pick or reverts the selection. ApplyTo sets the
 * selected kind and marks a new game as needed.
 */
#include "app/dialogs/pick_game_wnd.h"

#include <array>

#include "app/app_globals.h"
#include "app/dialogs/dialog_game.h"
#include "app/dialogs/dialog_pictures.h"
#include "app/dialogs/dialog_show.h"
#include "toolkit/radio_group.h"

APickGameWnd::APickGameWnd(OWindow* window, int px, int py, int w, int h)
    : AFramedWnd(window, px, py, w, h) {}

APickGameWnd::~APickGameWnd() {
    kindGroup.reset();
}

bool APickGameWnd::Init() {
    // Rectangle hits: a click on a button's transparent corner still presses it.
    auto ok = ButtonFromPicture(12, false);
    auto cancel = ButtonFromPicture(13, false);
    auto players = ButtonFromPicture(32, false);
    okButton = ok.get();
    cancelButton = cancel.get();
    CloneFramePicture(*Frame(), kFrame);
    SetOkControl(std::move(ok));
    SetCancelControl(std::move(cancel));
    AFramedWnd::Init();
    Place(okButton, 20, height - okButton->height - 25, -4);
    Place(cancelButton, width - cancelButton->width - 20, height - cancelButton->height - 25, -4);
    // The players button sits just to the right of the OK button, on the same row.
    Place(players.get(), okButton->width + 25, height - okButton->height - 25, -4);
    playersButton = Add(std::move(players));

    std::array<std::unique_ptr<OClip>, kKinds> templates;
    std::array<const OClip*, kKinds> ptrs{};
    for (size_t i = 0; i < templates.size(); ++i) {
        templates[i] = ClipFromButtonPicture(31);
        // Rows are 70 pixels apart, starting at y = 100; for example, the third row (i = 2) is at
        // y = 240.
        Place(templates[i].get(), 30, 100 + 70 * static_cast<int>(i), -10);
        ptrs[i] = templates[i].get();
    }
    const std::array<int, kKinds> widths = {300, 300, 300, 300};
    kindGroup = std::make_unique<ARadioGroup>(this, ptrs, 55, 95, -1, 3, widths);
    return true;
}

bool APickGameWnd::Show(OEngine** slot) {
    // Without a game screen the group keeps its last selection.
    if (gDialogGame) kindGroup->Select(static_cast<unsigned>(gDialogGame->State().GameKind));
    return AFramedWnd::Show(slot);
}

OClipControl* APickGameWnd::OnLButtonUp(int px, int py) {
    OClipControl* c = AFramedWnd::OnLButtonUp(px, py);
    // The release may have closed the dialog, but the group's boxes are still its clips.
    kindGroup->OnClick(c);
    return c;
}

void APickGameWnd::OnButtonClick(OClipControl* control) {
    // The players screen opens before the framed window handles the click, so the base handling
    // still runs for this button.
    if (control && control == playersButton) ShowPlayersScreen();
    AFramedWnd::OnButtonClick(control);
}

void APickGameWnd::OnOk() {
    ADialogGame* game = gDialogGame;
    if (!game || !IsShown()) return;
    // The pick is stored so that OnChildClosed can apply it after the restart screen closes.
    picked = static_cast<int>(kindGroup->selected);
    TGameState& state = game->State();
    const bool changed = picked != state.GameKind;
    // A game with no score is not worth confirming, so it switches kind without asking.
    if (changed && state.Score > 0) {
        ShowRestartScreen();
        return;
    }
    // The new-game flag is set only when the kind differs. Picking the same kind clears it.
    gNewGameNeeded = changed ? 1 : 0;
    state.GameKind = picked;
    if (changed) game->NewGame();
    Close(kResultOk);
}

void APickGameWnd::OnChildClosed(OEngine* child, int result) {
    if (!child || child != gRestartWnd || !gDialogGame) return;
    if (result == kResultOk) {
        // A confirmed restart takes the stored pick, not the group's current selection.
        gDialogGame->State().GameKind = picked;
        Close(kResultOk);
        return;
    }
    // If the restart is refused, the selection goes back to the game's current kind and the dialog
    // stays open.
    kindGroup->Select(static_cast<unsigned>(gDialogGame->State().GameKind));
}

void APickGameWnd::OnCancel() {
    Close(kResultCancel);
}

void APickGameWnd::ApplyTo(ADialogGame& game) const {
    // The selected kind is written and a new game is marked as needed even when the kind has not
    // changed.
    game.State().GameKind = static_cast<int>(kindGroup->selected);
    gNewGameNeeded = 1;
}
