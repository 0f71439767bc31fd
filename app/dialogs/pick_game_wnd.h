#pragma once
// The game kind of the next game, and the way to the players dialog. OK always ends with a fresh board.
#include <memory>

#include "toolkit/framed_wnd.h"

class ARadioGroup;
class ADialogGame;

class APickGameWnd : public AFramedWnd {
  public:
    static constexpr int kFrame = 10;
    static constexpr int kKinds = 4;

    APickGameWnd(OWindow* window, int x, int y, int width, int height);
    ~APickGameWnd() override;

    bool Init() override;
    bool Show(OEngine** slot) override;
    OClipControl* OnLButtonUp(int x, int y) override;
    void OnButtonClick(OClipControl* control) override;
    void OnChildClosed(OEngine* child, int result) override;
    void OnOk() override;
    void OnCancel() override;

    // The game screen's row for a close with 0.
    void ApplyTo(ADialogGame& game) const;

    OClipButton* okButton = nullptr;
    OClipButton* cancelButton = nullptr;
    OClipButton* playersButton = nullptr;
    std::unique_ptr<ARadioGroup> kindGroup;
    int picked = 0;
};
