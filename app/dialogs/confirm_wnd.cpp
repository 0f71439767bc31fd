/*
 * Builds the yes/no dialogs from their pictures and orders each dialog's hooks around the close,
 * so that the screen below sees the flag the right way.
 */
#include "app/dialogs/confirm_wnd.h"

#include "app/app_globals.h"
#include "app/dialogs/dialog_pictures.h"

AConfirmWnd::AConfirmWnd(OWindow* window, int px, int py, int w, int h, int frame,
                         std::function<void()> afterYes, std::function<void()> beforeNo)
    : AFramedWnd(window, px, py, w, h),
      framePicture(frame),
      afterYes_(std::move(afterYes)),
      beforeNo_(std::move(beforeNo)) {}

// Raw pointers are taken before the buttons move into the OK and Cancel slots, so the buttons can
// still be placed after the base Init has run.
bool AConfirmWnd::Init() {
    auto yes = ButtonFromPicture(kYesPicture);
    auto no = ButtonFromPicture(kNoPicture);
    yesButton = yes.get();
    noButton = no.get();
    CloneFramePicture(*Frame(), framePicture);
    SetOkControl(std::move(yes));
    SetCancelControl(std::move(no));
    AFramedWnd::Init();
    Place(yesButton, 60, 195, -4);
    Place(noButton, 260, 195, -4);
    return true;
}

// Closing first lets the screen below receive 0 before afterYes runs, so a restart's new-game flag
// is still 0 when that screen handles the result.
void AConfirmWnd::OnOk() {
    Close(kResultOk);
    if (afterYes_) afterYes_();
}

// beforeNo runs while the dialog is still shown, so the flag is already cleared when the screen
// below receives 1.
void AConfirmWnd::OnCancel() {
    if (beforeNo_) beforeNo_();
    Close(kResultCancel);
}

ARestartWnd::ARestartWnd(OWindow* window, int px, int py, int w, int h)
    : AConfirmWnd(
          window, px, py, w, h, kFrame, [] { gNewGameNeeded = 1; }, [] { gNewGameNeeded = 0; }) {}
