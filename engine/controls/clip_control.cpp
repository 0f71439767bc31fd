/*
 * Hit-tests clip controls and switches their pictures. A point must first fall in the control's
 * inclusive rectangle and, when the control is pixel-exact, off the current image's colour key;
 * then the button or check box chooses which animation to show. A button sets pressed on a press
 * and leaves clearing it to its caller. The check box handlers never set pressed, and a box
 * toggles only on a release inside it.
 */
#include "engine/controls/clip_control.h"

#include <cmath>

bool OClipControl::IsTransparentAt(double px, double py) const {
    const OBitmap* b = Current();
    if (!b || !b->HasPixels()) return true;
    // u and v are the point in the image's own pixels: the control's position and the image's draw
    // offset are taken off first.
    const double u = px - x - b->drawOffsetX, v = py - y - b->drawOffsetY;
    if (u < 0 || v < 0 || u >= b->Width() || v >= b->Height()) return true;
    if (b->colorKey == -1) return false;
    return b->PixelAt(static_cast<int>(u), static_cast<int>(v)) == static_cast<uint32_t>(b->colorKey);
}

bool OClipControl::IsInside(int px, int py) const {
    // With x 100 and width 40, both column 100 and column 140 pass here; when pixel-exact,
    // IsTransparentAt then rejects 140 as lying outside a 40-wide image.
    if (px < x || px > x + width || py < y || py > y + height) return false;
    return !pixelExact || !IsTransparentAt(px, py);
}

bool OClipButton::OnMouseMove(int px, int py, bool held) {
    if (Hit(px, py)) {
        ShowPictureOnce(pressed && held ? kPressed : kHover);
        return true;
    }
    // The qualified call runs the button's own SetFocus even in a subclass that overrides it, so
    // leaving only resets the picture to normal.
    OClipButton::SetFocus(false);
    return false;
}

bool OClipButton::OnLButtonDown(int px, int py) {
    if (Hit(px, py)) {
        if (animations.size() < 2)
            SetFrame(0, -1);
        else
            SetFrame(0, kPressed);
        pressed = true;
        return true;
    }
    SetFrame(0, -1);
    return false;
}

void OClipButton::SetFocus(bool on) {
    if (on) {
        if (!keyboardFocus) ShowPictureOnce(kHover);
    } else {
        ShowPictureOnce(kNormal);
    }
}

OClipCheckBox::OClipCheckBox() : extraOverlay_(std::make_unique<OBitmap>()) {
    layers.push_back(extraOverlay_.get());
}

bool OClipCheckBox::OnMouseMove(int px, int py, bool held) {
    if (IsInside(px, py)) {
        if (!SixPictures())
            ShowState();
        else if (!held)
            ShowPicture(checked ? 5 : 4);
        return true;
    }
    ShowState();
    return false;
}

bool OClipCheckBox::OnLButtonDown(int px, int py) {
    if (IsInside(px, py)) {
        if (SixPictures())
            ShowPicture(checked ? 3 : 2);
        else
            ShowState();
        return true;
    }
    ShowState();
    return false;
}

bool OClipCheckBox::OnLButtonUp(int px, int py) {
    if (IsInside(px, py)) {
        // Only a release inside toggles; in six-picture mode the pressed picture of the new state
        // stays up until the next move.
        checked = !checked;
        if (SixPictures())
            ShowPicture(checked ? 3 : 2);
        else
            ShowState();
        return true;
    }
    ShowState();
    return false;
}

// Any key toggles, and Check and Uncheck show picture 1 or 0 even when the box has six pictures.
int OClipCheckBox::OnKeyDown(int, int) {
    if (checked)
        Uncheck();
    else
        Check();
    return 0;
}

void OClipCheckBox::Check() {
    checked = true;
    ShowPicture(1);
}

void OClipCheckBox::Uncheck() {
    checked = false;
    ShowPicture(0);
}
