/*
 * Runs the single top-level window on a platform window: Create builds it and calls OnCreate, and
 * Run polls events, dispatching them through HandleEvent to the virtual handlers, calling OnTick
 * whenever FrameTimer says the frame interval has passed. Closing goes through RequestClose, which
 * either ends at once or asks OnCloseRequest. CloseWindow destroys the native window once and
 * posts Quit, after which quitPosted_ makes drawing, geometry and foreground queries do nothing.
 * The public position and size fields hold the geometry reapplied after activation, failed
 * full-screen switches and leaving full screen.
 */
#include "engine/window/window.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/graphics/bitmap.h"
#include "engine/window/window_icon.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/screen_size.h"
#include "platform/shell.h"

bool FrameTimer::Due(uint32_t now, int interval, int32_t& elapsed) {
    // The signed difference survives wrap: last_ 0xFFFFFFF0 and now 0x10 give 32 ms.
    const int32_t e = static_cast<int32_t>(now - last_);
    if (e < interval) return false;
    last_ = now;
    elapsed = e;
    return true;
}

uint32_t FrameTimer::Remaining(uint32_t now, int interval) const {
    const int32_t e = static_cast<int32_t>(now - last_);
    if (e >= interval) return 0;
    // A negative elapsed time would ask for more than the interval, so the wait is capped:
    // interval 100 and e = -50 give 150, cut to 100.
    return static_cast<uint32_t>(std::min<int64_t>(int64_t{interval} - e, std::max(interval, 0)));
}

OWindow::OWindow() = default;
OWindow::~OWindow() = default;

void OWindow::OnCloseRequest() {
    // The default switches to closing immediately and closes; an override can ask first instead.
    // Setting the flag before RequestClose keeps it from calling back here.
    closeImmediately = true;
    RequestClose();
}

void OWindow::Show(bool restore) {
    if (native_) native_->Show(restore ? platform::ShowMode::Restore : platform::ShowMode::Minimize);
}

bool OWindow::Create(const char* titleText, const char* className, int width, int height, int show) {
    // Zero keeps the stored size; a size still not positive below falls back to the platform
    // screen size.
    if (width) clientWidth = width;
    if (height) clientHeight = height;
    showCommand = show;
    auto win = platform::MakeWindow();
    const int w = clientWidth > 0 ? clientWidth : platform::kScreenWidth,
              h = clientHeight > 0 ? clientHeight : platform::kScreenHeight;
    if (!win || !win->Create(titleText ? titleText : "", className ? className : "", w, h, backgroundColor)) {
        platform::ShowMessageBox("Can't create window", "Error");
        return false;
    }
    native_ = std::move(win);
    if (platform::IconImage icon; iconFile && LoadIconFile(iconFile, icon)) native_->SetIcon(icon);
    // Reset so a window created again after being closed can run and draw.
    quitPosted_ = false;
    std::snprintf(title, sizeof title, "%s", titleText ? titleText : "");
    // The platform's actual client size overwrites the requested one.
    native_->GetClientSize(clientWidth, clientHeight);
    // The base OnCreate returns false, so Create succeeds only when a subclass overrides it.
    if (!OnCreate()) {
        OnDestroy();
        return false;
    }
    return true;
}

void OWindow::ShowAndUpdate() {
    if (!native_ || quitPosted_) return;
    native_->Show(platform::ShowMode::Normal);
    OnPaint();
}

void OWindow::UpdateNow() {
    if (!native_) return;
    OnPaint();
    native_->Flush();
}

int OWindow::Run() {
    timer_.Start(platform::NowMs());
    int code = 0;
    for (;;) {
        platform::Event e;
        // Pending events are handled one per pass before any tick, so a busy queue delays OnTick.
        if (platform::PollEvent(e)) {
            if (e.type == platform::EventType::Quit) {
                code = e.code;
                break;
            }
            HandleEvent(e);
            continue;
        }
        const uint32_t now = platform::NowMs();
        int32_t elapsed = 0;
        const bool ticked = timer_.Due(now, frameInterval, elapsed);
        if (ticked) OnTick(elapsed);
        // The frame ends here: what the events and the tick drew goes to the screen at once.
        if (native_) native_->Flush();
        // After a tick the loop polls again at once; otherwise it sleeps until the next tick is
        // due or an event arrives.
        if (!ticked) platform::WaitForEvent(timer_.Remaining(now, frameInterval));
    }
    OnDestroy();
    return code;
}

bool OWindow::HandleEvent(const platform::Event& e) {
    using platform::EventType;
    switch (e.type) {
        case EventType::Quit:
            return false;
        case EventType::Size:
            // Activation marks the stored geometry for reapplying at the next Size event with a
            // positive size; a zero-sized one leaves it pending.
            if (restorePending && e.width > 0 && e.height > 0) {
                ApplyStoredGeometry();
                restorePending = false;
            }
            OnSize();
            break;
        case EventType::Activate:
            restorePending = true;
            OnActivate();
            break;
        case EventType::Paint:
            OnPaint();
            break;
        case EventType::KeyDown:
            OnKeyDown(e.key, GetModifierKeys());
            break;
        case EventType::KeyUp:
            OnKeyUp(e.key, GetModifierKeys());
            break;
        case EventType::Char:
            // Only the low byte is kept and read as signed, so 0xE9 reaches OnChar as -23.
            OnChar(static_cast<signed char>(e.ch & 0xFF), GetModifierKeys());
            break;
        // With Alt held only Alt itself and Alt+F4 reach the program; F10 and every Alt+key are dropped.
        case EventType::SysKeyDown:
            if (e.key == vk::F4) {
                // After CloseWindow further Alt+F4 presses are ignored, so the close request is
                // made once.
                if (quitPosted_) break;
                if (closeImmediately)
                    RequestClose();
                else
                    OnCloseRequest();
            } else if (e.key == vk::Menu) {
                OnKeyDown(vk::Menu, GetModifierKeys());
            }
            break;
        case EventType::SysKeyUp:
            if (e.key == vk::Menu) OnKeyUp(vk::Menu, GetModifierKeys());
            break;
        // The window manager's close (how Alt+F4 arrives with one) takes the Alt+F4 path, once.
        case EventType::Close:
            if (quitPosted_) break;
            if (closeImmediately)
                RequestClose();
            else
                OnCloseRequest();
            break;
        case EventType::MouseMove:
            OnMouseMove(e.x, e.y);
            break;
        case EventType::LButtonDown:
            OnLButtonDown(e.x, e.y);
            break;
        case EventType::LButtonUp:
            OnLButtonUp(e.x, e.y);
            break;
        case EventType::LButtonDblClk:
            OnLButtonDblClk(e.x, e.y);
            break;
        case EventType::RButtonDown:
            OnRButtonDown(e.x, e.y);
            break;
        case EventType::RButtonUp:
            OnRButtonUp(e.x, e.y);
            break;
    }
    return true;
}

void OWindow::RequestClose() {
    if (closeImmediately)
        CloseWindow();
    else
        OnCloseRequest();
}

// Destroying the window ends the loop with code 0.
void OWindow::CloseWindow() {
    if (quitPosted_) return;
    // Set first so the Destroy and PostQuit below happen once however many close paths arrive.
    quitPosted_ = true;
    if (native_) native_->Destroy();
    platform::PostQuit(0);
}

void OWindow::ApplyStoredGeometry() {
    if (native_ && !quitPosted_) native_->SetGeometry(windowX, windowY, clientWidth, clientHeight);
}

void OWindow::SetPosition(int x, int y, int width, int height) {
    if (fullScreen) return;
    windowX = x;
    windowY = y;
    if (width) clientWidth = width;
    if (height) clientHeight = height;
    ApplyStoredGeometry();
}

void OWindow::GetCursorPos(int& x, int& y) const {
    x = y = 0;
    if (native_) native_->GetCursorPos(x, y);
}

void OWindow::GetScreenSize(int& width, int& height) const {
    width = height = 0;
    if (native_) native_->GetScreenSize(width, height);
}

int OWindow::GetModifierKeys() const {
    // Only the three lowest modifier bits are passed on.
    return native_ ? native_->GetModifierKeys() & 7 : 0;
}

bool OWindow::IsForeground() const {
    return native_ && !quitPosted_ && native_->IsForeground();
}

void OWindow::GetClipboardText(char* buffer, int n) const {
    if (!buffer || n < 0 || !native_) return;
    std::string text;
    if (!native_->GetClipboardText(text)) return;
    // strlen stops at the first NUL in the text; with "hello" and n = 3 the buffer gets "hel" and
    // a NUL, and with n = 0 only the NUL.
    const size_t len = std::min(std::strlen(text.c_str()), static_cast<size_t>(n));
    std::memcpy(buffer, text.data(), len);
    buffer[len] = '\0';
}

void OWindow::BlitBitmap(const OBitmap* bitmap, int x, int y, const ORect* rect) {
    if (!bitmap || !bitmap->HasPixels() || !native_ || quitPosted_) return;
    const DibSection& sec = *bitmap->Data()->section;
    int left = 0, top = 0, w = bitmap->Width(), h = bitmap->Height();
    if (rect) {
        // A reversed rectangle means the same area as its normal form.
        left = std::min(rect->left, rect->right);
        top = std::min(rect->top, rect->bottom);
        w = std::abs(rect->right - rect->left);
        h = std::abs(rect->bottom - rect->top);
    }
    // The source column is the bitmap's sectionColumn plus left, and the destination is offset by
    // left and top, so a sub-rectangle lands where it lies in the whole bitmap.
    platform::PixelView view{sec.bits, sec.stride, sec.height + 1, sec.width};
    // Image row `top` is view row top + 1, i.e. memory row (section height - top - 1).
    native_->Blit(view, bitmap->Data()->sectionColumn + left, sec.height - (top + 1), w, h, x + left,
                  y + top);
}

bool OWindow::EnterFullScreen() {
    // Entering again while already full screen succeeds without a platform call.
    if (fullScreen) return true;
    if (!native_) return false;
    if (!native_->EnterFullScreen()) {
        // A display that cannot take the mode may have moved the window on the way: it stays windowed
        // where the program placed it.
        ApplyStoredGeometry();
        return false;
    }
    fullScreen = true;
    return true;
}

bool OWindow::LeaveFullScreen() {
    const bool was = fullScreen;
    fullScreen = false;
    // Leaving always reapplies the stored geometry and reports success, even when the window was
    // not full screen.
    if (native_ && was) native_->LeaveFullScreen();
    ApplyStoredGeometry();
    return true;
}

int ShowErrorMessage(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // Returns 1 whatever the message box does.
    platform::ShowMessageBox(buffer, "");
    return 1;
}

bool OpenInShell(const char* url) {
    // A null address returns false without starting anything.
    return url && platform::OpenUrl(url);
}
