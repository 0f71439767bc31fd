/*
 * Shows an enciphered help file in an AFileView that scrolls with arrow, thumb and track pictures
 * taken from the button pictures. The window forwards its events to the view. Ticks, mouse presses
 * and releases, and most keys go to both the engine and the view. Arrows, Return, Space and Escape
 * go only to the framed-window handling. A button click is replayed to the view as a press, a tick
 * and a release. Show scrolls back to the top each time the window opens.
 */
#include "app/dialogs/help_text_wnd.h"

#include "app/dialogs/dialog_pictures.h"
#include "engine/cipher/keys.h"
#include "platform/keys.h"
#include "toolkit/file_view.h"
#include "toolkit/palette.h"

AHelpTextWnd::AHelpTextWnd(OWindow* window, int px, int py, int w, int h, const char* fileName)
    : AFramedWnd(window, px, py, w, h) {
    auto track = ClipFromButtonPicture(19);
    ATextBox::Params p;
    p.x = 15;
    p.y = 75;
    p.z = -10;
    // The view is 52 pixels narrower than the window, which leaves room for the scroll arrows
    // drawn outside the text box.
    p.width = w - 52;
    p.up = ButtonPicture(8);
    p.down = ButtonPicture(9);
    p.thumb = ButtonPicture(15);
    p.track = track.get();
    p.style.color = palette::kInk;
    p.style.background = palette::kTextBack;
    p.style.bits = 0;
    p.style.charset = 1;
    p.style.size = 14;
    p.style.SetFace("Times new roman");
    p.mode = 1;
    p.shadow = false;
    p.shadowColor = 0;
    p.marginTop = p.marginLeft = p.marginBottom = p.marginRight = 5;
    p.arrowsOutside = true;
    // The view reads fileName and deciphers it with kHelpTextKey.
    view = std::make_unique<AFileView>(this, p, fileName, kHelpTextKey);
    view->step = 15;
    view->pixelMode = true;
}

AHelpTextWnd::~AHelpTextWnd() {
    view.reset();
}

bool AHelpTextWnd::Init() {
    CloneFramePicture(*Frame(), kFrame);
    auto ok = ButtonFromPicture(22);
    okButton = ok.get();
    // Show places the button again at a different offset, so this position only holds until the
    // first Show.
    Place(okButton, (width - okButton->width) / 2 - 40, height - okButton->height - 10, -10);
    SetOkControl(std::move(ok));
    AFramedWnd::Init();
    SortClipsByDepth();
    return true;
}

bool AHelpTextWnd::Show(OEngine** slot) {
    // The scroll position resets on every Show, so the help always reopens at its first line.
    view->ScrollTo(0);
    Place(okButton, (width - okButton->width) / 2 - 30, height - okButton->height - 20, -10);
    return AFramedWnd::Show(slot);
}

void AHelpTextWnd::Tick(int elapsedMs) {
    OEngine::Tick(elapsedMs);
    // The view ticks after the engine, so a held scroll arrow can step the text on each frame.
    view->Tick();
}

OClipControl* AHelpTextWnd::OnLButtonDown(int px, int py) {
    OClipControl* c = OEngine::OnLButtonDown(px, py);
    // The pressed control, which may be null, goes to the view so it can start scrolling when the
    // control is one of its arrows or its track.
    view->OnLButtonDown(c);
    return c;
}

OClipControl* AHelpTextWnd::OnLButtonUp(int px, int py) {
    OClipControl* c = AFramedWnd::OnLButtonUp(px, py);
    view->OnLButtonUp(c);
    return c;
}

int AHelpTextWnd::OnKeyDown(int key, int mods) {
    // These keys move focus, press the OK button or close the dialog in the framed window, so they
    // never reach the view. Any other key goes to the view first and then to the engine.
    const bool framed =
        (key >= vk::Left && key <= vk::Down) || key == vk::Return || key == vk::Space || key == vk::Escape;
    if (framed) return AFramedWnd::OnKeyDown(key, mods);
    view->OnKeyDown(key);
    return OEngine::OnKeyDown(key, mods);
}

int AHelpTextWnd::OnKeyUp(int key, int) {
    // Key releases go only to the view, which stops a scroll started by a key, and are always
    // reported as unhandled (0).
    view->OnKeyUp(key);
    return 0;
}

void AHelpTextWnd::OnButtonClick(OClipControl* control) {
    AFramedWnd::OnButtonClick(control);
    // A click arrives as a single event, so it is turned into a press, one tick and a release. An
    // arrow then scrolls the view by one step.
    view->OnLButtonDown(control);
    view->Tick();
    view->OnLButtonUp(control);
}
