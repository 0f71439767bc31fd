#pragma once
// The base of every dialog: a frame picture, an optional centred content clip, OK and Cancel controls, a
// 5-pixel drop shadow on the screen below while shown, Enter and Esc as OK and Cancel. Results: 0 confirmed,
// 1 cancelled.
#include <memory>
#include <vector>

#include "engine/screen/engine.h"

class AFramedWnd : public OEngine {
  public:
    enum Result { kResultOk = 0, kResultCancel = 1 };
    static constexpr int kShadow = 5;

    AFramedWnd(OWindow* window, int x, int y, int width, int height, std::unique_ptr<OClip> content = nullptr,
               std::unique_ptr<OClipControl> ok = nullptr, std::unique_ptr<OClipControl> cancel = nullptr);
    ~AFramedWnd() override;

    OClipControl* OnLButtonUp(int x, int y) override;
    int OnKeyDown(int key, int mods) override;
    void OnButtonClick(OClipControl* control) override;
    // Builds the shadow from the screen in the slot (none when that screen has no picture), then shows.
    bool Show(OEngine** slot) override;
    // Nothing unless the dialog is shown, so a second Esc or OK then Cancel in one event close it once.
    void Close(int result) override;

    virtual bool Init();
    virtual void SetContent(std::unique_ptr<OClip> clip);
    virtual void OnOk() {}
    virtual void OnCancel() {}

    // Added by Init. Either may stay null.
    void SetOkControl(std::unique_ptr<OClipControl> control);
    void SetCancelControl(std::unique_ptr<OClipControl> control);
    // The frame picture; subclasses fill it before Init.
    OClip* Frame() const { return frame_; }
    bool IsShown() const { return Slot() != nullptr || BackBuffer() != nullptr; }

    OClip* content = nullptr;
    OClipControl* okControl = nullptr;
    OClipControl* cancelControl = nullptr;
    OClip* bottomShadow = nullptr;
    OClip* rightShadow = nullptr;
    const int creationX, creationY, creationWidth, creationHeight;

  private:
    void BuildShadow(const OEngine& below);
    void RemoveShadow();

    OClip* frame_ = nullptr;
    std::unique_ptr<OClip> pendingFrame_, pendingContent_;
    std::unique_ptr<OClipControl> pendingOk_, pendingCancel_;
    std::vector<std::unique_ptr<OClip>> kept_;
};
