/*
 * Builds the dialog base on top of a screen. The frame, content and OK/Cancel controls wait in
 * pending owners until Init hands them to the screen, while their raw pointers are set at
 * construction so subclasses can fill the frame first. Show builds two shadow strips from the
 * picture of the screen below, and Close or a failed Show removes them. Enter, Esc and button
 * clicks route to OnOk and OnCancel.
 */
#include "toolkit/framed_wnd.h"

#include "platform/keys.h"
#include "toolkit/sound_hooks.h"
#include "toolkit/widget_clips.h"

namespace {

constexpr uint32_t kDialogBackground = 0xE6E6E6;
// Stays visible in a strip wherever the screen below has no pixels to copy.
constexpr uint32_t kShadowFill = 0xFF0000;
constexpr int kShadowDrawMode = 130;  // keeps 130/256 of what lies below

// A strip of w x h that shows the picture below at (dx, dy), darkened from (ox, oy) on.
std::unique_ptr<OClip> ShadowStrip(const OBitmap& below, int w, int h, int dx, int dy, int ox, int oy) {
    auto strip = std::make_unique<OBitmap>();
    strip->Create(w, h, kShadowFill);
    strip->Draw(&below, dx, dy);
    OBitmap overlay;
    overlay.Create(w, h, 0);
    overlay.drawMode = kShadowDrawMode;
    strip->Draw(&overlay, ox, oy);
    auto clip = std::make_unique<OClip>();
    clip->AddFrame(std::move(strip));
    clip->z = 25;
    return clip;
}

}  // namespace

AFramedWnd::AFramedWnd(OWindow* window, int px, int py, int w, int h, std::unique_ptr<OClip> contentClip,
                       std::unique_ptr<OClipControl> ok, std::unique_ptr<OClipControl> cancel)
    : OEngine(window, px, py, w, h),
      creationX(px),
      creationY(py),
      creationWidth(w),
      creationHeight(h),
      pendingFrame_(std::make_unique<OClip>()),
      pendingContent_(std::move(contentClip)) {
    frame_ = pendingFrame_.get();
    content = pendingContent_.get();
    SetOkControl(std::move(ok));
    SetCancelControl(std::move(cancel));
}

AFramedWnd::~AFramedWnd() = default;

void AFramedWnd::SetOkControl(std::unique_ptr<OClipControl> control) {
    okControl = control.get();
    pendingOk_ = std::move(control);
}

void AFramedWnd::SetCancelControl(std::unique_ptr<OClipControl> control) {
    cancelControl = control.get();
    pendingCancel_ = std::move(control);
}

bool AFramedWnd::Init() {
    backgroundColor = kDialogBackground;
    if (pendingOk_) HandToOwner<OClipControl>(this, std::move(pendingOk_), kept_);
    if (pendingCancel_) HandToOwner<OClipControl>(this, std::move(pendingCancel_), kept_);
    if (pendingFrame_) {
        pendingFrame_->x = 0;
        pendingFrame_->y = 0;
        pendingFrame_->z = 10;
        HandToOwner<OClip>(this, std::move(pendingFrame_), kept_);
    }
    if (pendingContent_) SetContent(std::move(pendingContent_));
    return true;
}

void AFramedWnd::SetContent(std::unique_ptr<OClip> clip) {
    content = clip.get();
    if (!clip) return;
    // Centred on the creation width with integer division: a clip 100 wide in a dialog 305 wide
    // gets x 102.
    clip->x = (creationWidth - clip->width) / 2;
    clip->y = 0;
    clip->z = 0;
    HandToOwner<OClip>(this, std::move(clip), kept_);
}

void AFramedWnd::OnButtonClick(OClipControl* control) {
    if (!control) return;
    // else-if: OnOk may close (and its subclass rebuild) the dialog.
    if (control == okControl)
        OnOk();
    else if (control == cancelControl)
        OnCancel();
}

OClipControl* AFramedWnd::OnLButtonUp(int px, int py) {
    OClipControl* c = OEngine::OnLButtonUp(px, py);
    if (c) PlayEffect(kSoundClick, false);
    return c;
}

// Enter and Esc are taken here and never passed on, so a focused edit field cannot consume them;
// every other key goes to the base screen.
int AFramedWnd::OnKeyDown(int key, int mods) {
    if (key == vk::Return)
        OnOk();
    else if (key == vk::Escape)
        OnCancel();
    else
        OEngine::OnKeyDown(key, mods);
    return 0;
}

void AFramedWnd::BuildShadow(const OEngine& below) {
    const OBitmap* picture = below.BackBuffer();
    if (!picture) return;
    const int w = width, h = height;
    // The bottom strip is kShadow high along the dialog's bottom. For a 300 by 200 dialog at (250,
    // 200) over a screen at (0, 0), strip pixel (c, r) shows the pixel below at (250 + c, 395 +
    // r), darkened from column 5 on.
    auto bottom = ShadowStrip(*picture, w, kShadow, below.x - x, below.y - y - h + kShadow, kShadow, 0);
    bottom->y = h - kShadow;
    bottomShadow = HandToOwner<OClip>(this, std::move(bottom), kept_);
    auto right = ShadowStrip(*picture, kShadow, h, below.x - x - w + kShadow, below.y - y, 0, kShadow);
    right->x = w - kShadow;
    rightShadow = HandToOwner<OClip>(this, std::move(right), kept_);
}

void AFramedWnd::RemoveShadow() {
    if (bottomShadow) RemoveClip(bottomShadow, true);
    if (rightShadow) RemoveClip(rightShadow, true);
    // Dropping the owning entries as well keeps repeated Show calls to a single pair of strips.
    std::erase_if(kept_, [this](const auto& c) { return c.get() == bottomShadow || c.get() == rightShadow; });
    bottomShadow = rightShadow = nullptr;
}

bool AFramedWnd::Show(OEngine** slot) {
    if (!slot) return false;
    RemoveShadow();
    // When the slot already holds this dialog, the shadow copies the screen it covers rather than
    // the dialog's own picture.
    const OEngine* below = *slot == this ? Covered() : *slot;
    if (below) BuildShadow(*below);
    if (OEngine::Show(slot)) return true;
    RemoveShadow();
    return false;
}

void AFramedWnd::Close(int result) {
    if (!IsShown()) return;
    RemoveShadow();
    OEngine::Close(result);
}
