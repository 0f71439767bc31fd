#pragma once
// The help text ("help.dat", enciphered) in a file view with a scroll bar, and an OK button.
#include <memory>

#include "toolkit/framed_wnd.h"

class AFileView;

class AHelpTextWnd : public AFramedWnd {
  public:
    static constexpr int kFrame = 0;

    AHelpTextWnd(OWindow* window, int x, int y, int width, int height, const char* fileName = "help.dat");
    ~AHelpTextWnd() override;

    bool Init() override;
    bool Show(OEngine** slot) override;
    void Tick(int elapsedMs) override;
    OClipControl* OnLButtonDown(int x, int y) override;
    OClipControl* OnLButtonUp(int x, int y) override;
    int OnKeyDown(int key, int mods) override;
    int OnKeyUp(int key, int mods) override;
    void OnButtonClick(OClipControl* control) override;
    void OnOk() override { Close(kResultOk); }
    void OnCancel() override { Close(kResultCancel); }

    OClipButton* okButton = nullptr;
    std::unique_ptr<AFileView> view;
};
