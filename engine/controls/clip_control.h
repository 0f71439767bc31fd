#pragma once
#include "engine/clip/clip.h"

// A clip that takes input. Coordinates are screen-local.
class OClipControl : public OClip {
  public:
    virtual bool OnMouseMove(int /*x*/, int /*y*/, bool /*held*/) { return false; }
    virtual bool OnLButtonDown(int /*x*/, int /*y*/) { return false; }
    virtual bool OnLButtonUp(int /*x*/, int /*y*/) { return false; }
    virtual int OnKeyDown(int /*key*/, int /*mods*/) { return 0; }
    virtual void OnChar(signed char /*ch*/, int /*mods*/) {}
    virtual void SetFocus(bool /*on*/) {}

    void ClearFlags() { pressed = keyboardFocus = pixelExact = false; }
    // Outside the current image, or on a pixel of its colour key (the mask is not consulted).
    bool IsTransparentAt(double px, double py) const;
    // The inclusive rectangle (both edges belong to the control), then the pixel test when pixel-exact.
    bool IsInside(int px, int py) const;

    bool pressed = false;
    bool keyboardFocus = false;
    bool pixelExact = false;
};

// Pictures: animation 0 normal, 1 pressed, 2 hover.
class OClipButton : public OClipControl {
  public:
    enum Picture { kNormal = 0, kPressed = 1, kHover = 2 };

    bool OnMouseMove(int x, int y, bool held) override;
    bool OnLButtonDown(int x, int y) override;
    bool OnLButtonUp(int x, int y) override { return OnMouseMove(x, y, false); }
    int OnKeyDown(int, int) override { return 0; }
    void SetFocus(bool on) override;

  protected:
    bool Hit(int px, int py) const { return visible && IsInside(px, py); }
    // Picture n unless it is current already.
    void ShowPictureOnce(int n) {
        if (currentAnim != n || animations.empty()) ShowPicture(n);
    }
};

// Pictures: 0 unchecked, 1 checked; with six, also 2/3 pressed and 4/5 hover (unchecked/checked).
class OClipCheckBox : public OClipControl {
  public:
    OClipCheckBox();

    bool OnMouseMove(int x, int y, bool held) override;
    bool OnLButtonDown(int x, int y) override;
    bool OnLButtonUp(int x, int y) override;
    int OnKeyDown(int key, int mods) override;

    void Check();
    void Uncheck();

    bool checked = false;

  private:
    bool SixPictures() const { return animations.size() >= 6; }
    void ShowState() { ShowPicture(checked ? 1 : 0); }
    // Nothing draws into it; kept for the layout of the layer list before the first load.
    std::unique_ptr<OBitmap> extraOverlay_;
};
