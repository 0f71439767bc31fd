#pragma once
// Human or computer for each player; the two are never both the computer. OK and Esc both keep the choice,
// which applies from the next board dealt.
#include "toolkit/framed_wnd.h"

class ARestartWnd2 : public AFramedWnd {
  public:
    static constexpr int kFrame = 11;

    ARestartWnd2(OWindow* window, int x, int y, int width, int height);

    bool Init() override;
    bool Show(OEngine** slot) override;
    OClipControl* OnLButtonUp(int x, int y) override;
    void OnOk() override { Keep(); }
    void OnCancel() override { Keep(); }

    // The box rules after a release on c.
    void ApplyRules(OClipControl* c);

    OClipButton* okButton = nullptr;
    OClipCheckBox* human0 = nullptr;
    OClipCheckBox* computer0 = nullptr;
    OClipCheckBox* human1 = nullptr;
    OClipCheckBox* computer1 = nullptr;

  private:
    void Keep();
};
