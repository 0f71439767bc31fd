#pragma once
// The ten best results of the current table, with Submit (the best result to the results service) and Clear
// (behind a confirmation).
#include <array>

#include "toolkit/framed_wnd.h"

class AScrollText;

class ATop10Wnd : public AFramedWnd {
  public:
    static constexpr int kFrame = 2;
    static constexpr int kRows = 10;
    static constexpr int kFillers = 11;

    ATop10Wnd(OWindow* window, int x, int y, int width, int height);

    bool Init() override;
    bool Show(OEngine** slot) override;
    void OnOk() override;
    void OnCancel() override;
    void OnButtonClick(OClipControl* control) override;
    void OnChildClosed(OEngine* child, int result) override;

    void RefreshRows();
    void ClearTable();
    void SubmitResults();
    // The OK button's x between Submit and Clear.
    double CentredOkX() const;

    OClipButton* okButton = nullptr;
    OClipButton* submitButton = nullptr;
    OClipButton* clearButton = nullptr;
    std::array<AScrollText*, kRows> nameRows{};
    std::array<AScrollText*, kRows> scoreRows{};

  private:
    void AddFillers(const char* date, int count);
};
