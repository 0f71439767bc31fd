#pragma once
// The yes/no confirmations: a frame picture, Yes (the OK control) and No (the Cancel control). Yes closes
// with 0, No with 1; the hooks run after the close on Yes and before it on No.
#include <functional>

#include "toolkit/framed_wnd.h"

class AConfirmWnd : public AFramedWnd {
  public:
    static constexpr int kYesPicture = 27;
    static constexpr int kNoPicture = 28;

    AConfirmWnd(OWindow* window, int x, int y, int width, int height, int framePicture,
                std::function<void()> afterYes = {}, std::function<void()> beforeNo = {});

    bool Init() override;
    void OnOk() override;
    void OnCancel() override;

    OClipButton* yesButton = nullptr;
    OClipButton* noButton = nullptr;
    const int framePicture;

  private:
    std::function<void()> afterYes_, beforeNo_;
};

// Quit the program.
class AExitWnd : public AConfirmWnd {
  public:
    static constexpr int kFrame = 5;
    AExitWnd(OWindow* window, int x, int y, int width, int height)
        : AConfirmWnd(window, x, y, width, height, kFrame) {}
};

// Abandon the game: Yes flags a new game after the screen below has had the result, No clears the flag
// before.
class ARestartWnd : public AConfirmWnd {
  public:
    static constexpr int kFrame = 7;
    ARestartWnd(OWindow* window, int x, int y, int width, int height);
};

// Clear the shown score table.
class AClearTop10Wnd : public AConfirmWnd {
  public:
    static constexpr int kFrame = 4;
    AClearTop10Wnd(OWindow* window, int x, int y, int width, int height)
        : AConfirmWnd(window, x, y, width, height, kFrame) {}
};
