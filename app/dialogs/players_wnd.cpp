/*
 * Two check boxes per player, human and computer, laid over a cloned frame. Show loads them from
 * the game screen's computer flags, and every mouse release passes through ApplyRules. Keep writes
 * only the computer boxes back and closes; the human boxes are just their complement and are never
 * read.
 */
#include "app/dialogs/players_wnd.h"

#include "app/app_globals.h"
#include "app/dialogs/dialog_game.h"
#include "app/dialogs/dialog_pictures.h"

namespace {

// A missing box counts as unchecked.
bool IsChecked(const OClipCheckBox* box) {
    return box && box->checked;
}

}  // namespace

ARestartWnd2::ARestartWnd2(OWindow* window, int px, int py, int w, int h)
    : AFramedWnd(window, px, py, w, h) {}

bool ARestartWnd2::Init() {
    auto ok = ButtonFromPicture(12, false);  // a rectangle hit, as in the game-kind dialog
    okButton = ok.get();
    SetOkControl(std::move(ok));
    CloneFramePicture(*Frame(), kFrame);
    AFramedWnd::Init();
    Place(okButton, 130, 345, -4);
    // Each box is placed and handed to the dialog with std::move; the pointer it returns is what
    // ApplyRules and Keep compare against.
    auto box = [this](int x, int y) {
        auto b = CheckBoxFromPicture(7);
        Place(b.get(), x, y, -10);
        return Add(std::move(b));
    };
    human0 = box(65, 140);
    computer0 = box(200, 140);
    human1 = box(65, 270);
    computer1 = box(200, 270);
    return true;
}

bool ARestartWnd2::Show(OEngine** slot) {
    if (gDialogGame) {
        SetChecked(computer0, gDialogGame->ComputerPlays(0));
        SetChecked(human0, !gDialogGame->ComputerPlays(0));
        SetChecked(computer1, gDialogGame->ComputerPlays(1));
        SetChecked(human1, !gDialogGame->ComputerPlays(1));
    }
    return AFramedWnd::Show(slot);
}

OClipControl* ARestartWnd2::OnLButtonUp(int px, int py) {
    OClipControl* c = AFramedWnd::OnLButtonUp(px, py);
    ApplyRules(c);
    return c;
}

// Each player's pair acts as radio buttons, and then the computer may take only one side. For
// example, a release on computer1 while computer0 is checked leaves computer1 and human0 checked,
// and computer0 and human1 cleared.
void ARestartWnd2::ApplyRules(OClipControl* c) {
    if (!c) return;
    if (c == human0) SetChecked(human0, true), SetChecked(computer0, false);
    if (c == computer0) SetChecked(human0, false), SetChecked(computer0, true);
    if (c == human1) SetChecked(human1, true), SetChecked(computer1, false);
    if (c == computer1) SetChecked(human1, false), SetChecked(computer1, true);
    if (c == computer0 && IsChecked(computer1)) SetChecked(computer1, false), SetChecked(human1, true);
    if (c == computer1 && IsChecked(computer0)) SetChecked(computer0, false), SetChecked(human0, true);
}

void ARestartWnd2::Keep() {
    // A close while hidden changes nothing.
    if (!IsShown()) return;
    if (gDialogGame) {
        gDialogGame->SetComputerPlays(0, IsChecked(computer0));
        gDialogGame->SetComputerPlays(1, IsChecked(computer1));
    }
    // Clearing gNewGameNeeded lets BattleField::Tick report the end of a game again.
    gNewGameNeeded = 0;
    Close(kResultOk);
}
