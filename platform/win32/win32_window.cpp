// The Win32 back end: the popup window, its message loop turned into platform events, GDI blits from a
// persistent 24-bit DIB section, and the exclusive 800x600 mode through DirectDraw.
#include "platform/win32/win32_backend.h"
// After windows.h.
#include <windowsx.h>
// windows.h first: ddraw.h needs its types.
#include <ddraw.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstring>
#include <deque>

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/screen_size.h"
#include "platform/window.h"

namespace platform {
namespace {

class Win32Window;

// State shared by the window procedure and the free functions: the events that PollEvent hands
// out, the one window that messages are routed to, and the start time NowMs counts from.
struct Backend {
    std::deque<Event> queue;
    Win32Window* window = nullptr;
    DWORD start = timeGetTime();
};

Backend& B() {
    static Backend b;
    return b;
}

void Push(const Event& e) {
    B().queue.push_back(e);
}

void PushType(EventType type, int x = 0, int y = 0) {
    Event e;
    e.type = type;
    e.x = x, e.y = y;
    Push(e);
}

// Only the low byte of the virtual key code is kept; VK_F4 (0x73) stays 0x73.
void PushKey(EventType type, WPARAM key) {
    Event e;
    e.type = type;
    e.key = static_cast<int>(key & 0xFF);
    Push(e);
}

// 0xRRGGBB to COLORREF, whose bytes run 0x00BBGGRR: 0x336699 becomes RGB(0x33, 0x66, 0x99).
COLORREF ToColorRef(uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Declared here because Create registers it; defined after the class because it calls Handle.
LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// One window routes messages at a time: Create claims B().window and Destroy gives it up, so a
// second created window takes the messages over.
class Win32Window final : public Window {
  public:
    ~Win32Window() override { Destroy(); }

    // Destroy comes first, so calling Create again releases the earlier window, class, brush and
    // store. Sizes below 1 become 1.
    bool Create(const std::string& title, const std::string& className, int w, int h, uint32_t bg) override {
        Destroy();
        width_ = std::max(w, 1), height_ = std::max(h, 1);
        background_ = bg;
        HINSTANCE inst = GetModuleHandleA(nullptr);
        className_ = className.empty() ? "OMainWindow" : className;
        brush_ = CreateSolidBrush(ToColorRef(bg));
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive; CS_NOCLOSE greys the system menu's
        // Close.
        wc.style = CS_DBLCLKS | CS_NOCLOSE;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = inst;
        wc.hIcon = LoadIconA(inst, MAKEINTRESOURCEA(101));
        wc.hIconSm = LoadIconA(inst, MAKEINTRESOURCEA(102));
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = brush_;
        wc.lpszClassName = className_.c_str();
        // A class that is already registered counts as success. It is still marked as registered,
        // so Destroy unregisters it.
        if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
            MessageBoxA(nullptr, "Can't register window class", "Error", MB_OK);
            Destroy();
            return false;
        }
        classRegistered_ = true;
        // The borderless popup: no caption and no thick frame, the system menu kept for Alt+F4 and the
        // taskbar's commands.
        const DWORD style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        // Set before CreateWindowExA because messages sent during creation already go through
        // WindowProc to Handle.
        B().window = this;
        hwnd_ = CreateWindowExA(0, className_.c_str(), title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                                width_, height_, nullptr, nullptr, inst, nullptr);
        // MakeStore needs width_ and height_ set above; any failure undoes everything done so far.
        if (!hwnd_ || !MakeStore()) {
            Destroy();
            return false;
        }
        // Cleared so the new window can send its own Close event.
        closeSent_ = false;
        // One millisecond timer resolution, remembered so Destroy ends it exactly once.
        timerPeriod_ = timeBeginPeriod(1) == TIMERR_NOERROR;
        return true;
    }

    // Each release clears its field, so a second call repeats nothing. The exclusive mode is left
    // before the window it is bound to goes away, and hwnd_ is cleared before DestroyWindow so
    // nothing reached during destruction sees the dying handle.
    void Destroy() override {
        LeaveFullScreenMode();
        if (hwnd_) {
            HWND h = hwnd_;
            hwnd_ = nullptr;
            DestroyWindow(h);
        }
        if (memDc_) {
            // The section is selected out before the DC is deleted, and the store is deleted after
            // that.
            SelectObject(memDc_, oldBitmap_);
            DeleteDC(memDc_);
            memDc_ = nullptr;
        }
        if (store_) DeleteObject(store_), store_ = nullptr;
        if (classRegistered_) UnregisterClassA(className_.c_str(), GetModuleHandleA(nullptr));
        classRegistered_ = false;
        if (brush_) DeleteObject(brush_), brush_ = nullptr;
        if (timerPeriod_) timeEndPeriod(1), timerPeriod_ = false;
        if (B().window == this) B().window = nullptr;
    }

    // Minimize returns at once; the other modes repaint straight away through UpdateWindow.
    void Show(ShowMode mode) override {
        if (!hwnd_) return;
        switch (mode) {
            case ShowMode::Minimize:
                ShowWindow(hwnd_, SW_MINIMIZE);
                return;
            case ShowMode::Restore:
                ShowWindow(hwnd_, SW_RESTORE);
                SetForegroundWindow(hwnd_);
                break;
            case ShowMode::Normal:
                ShowWindow(hwnd_, SW_SHOWNORMAL);
                break;
        }
        UpdateWindow(hwnd_);
    }

    // The store is rebuilt only on a real size change; a width or height of 0 or less keeps the
    // current size. The popup has no frame, so the window size passed here is also the client
    // size.
    void SetGeometry(int x, int y, int w, int h) override {
        if (!hwnd_) return;
        if (w > 0 && h > 0 && (w != width_ || h != height_)) {
            width_ = w, height_ = h;
            MakeStore();
        }
        SetWindowPos(hwnd_, HWND_NOTOPMOST, x, y, width_, height_, SWP_SHOWWINDOW);
    }

    // 0 by 0 when there is no window or it is minimized.
    void GetClientSize(int& w, int& h) override {
        w = h = 0;
        if (!hwnd_ || IsIconic(hwnd_)) return;
        RECT r{};
        GetClientRect(hwnd_, &r);
        w = r.right - r.left, h = r.bottom - r.top;
    }

    // The source is bottom-up and the store top-down, so client row dstY + j takes memory row
    // srcRow - j. With srcRow 99 and h 100, memory rows 99 down to 0 fill client rows dstY to dstY
    // + 99. The columns are clipped so that both the client column and the source column stay in
    // range: with dstX 10 and srcX -5, x0 is 15, which reads source column 0. Only the bounding
    // box of the rows copied is put on screen.
    void Blit(const PixelView& src, int srcX, int srcRow, int w, int h, int dstX, int dstY) override {
        if (!storeBits_ || !src.bits) return;
        int minX = width_, maxX = 0, minY = height_, maxY = 0;
        for (int j = 0; j < h; ++j) {
            const int dy = dstY + j, row = srcRow - j;
            if (dy < 0 || dy >= height_ || row < 0 || row >= src.rows) continue;
            const int x0 = std::max({0, dstX, dstX - srcX});
            const int x1 = std::min({width_, dstX + w, dstX + src.columns - srcX});
            if (x0 >= x1) continue;
            std::memcpy(storeBits_ + static_cast<ptrdiff_t>(dy) * storeStride_ + x0 * 3,
                        src.bits + static_cast<ptrdiff_t>(row) * src.stride + (srcX + x0 - dstX) * 3,
                        static_cast<size_t>(x1 - x0) * 3);
            minX = std::min(minX, x0), maxX = std::max(maxX, x1);
            minY = std::min(minY, dy), maxY = std::max(maxY, dy + 1);
        }
        if (minX >= maxX || minY >= maxY || !hwnd_) return;
        GdiFlush();
        // Inside WM_PAINT the paint DC is used; otherwise a window DC is borrowed and given back.
        HDC dc = paintDc_ ? paintDc_ : GetDC(hwnd_);
        if (!dc) return;
        BitBlt(dc, minX, minY, maxX - minX, maxY - minY, memDc_, minX, minY, SRCCOPY);
        if (!paintDc_) ReleaseDC(hwnd_, dc);
    }

    // Screen coordinates are turned into client ones, so a cursor left of or above the window
    // gives negative values.
    void GetCursorPos(int& x, int& y) override {
        POINT p{};
        ::GetCursorPos(&p);
        if (hwnd_) ScreenToClient(hwnd_, &p);
        x = p.x, y = p.y;
    }

    void GetScreenSize(int& w, int& h) override {
        w = GetSystemMetrics(SM_CXSCREEN);
        h = GetSystemMetrics(SM_CYSCREEN);
    }

    // The high bit of GetAsyncKeyState means the key is held at this moment.
    int GetModifierKeys() override {
        int bits = 0;
        if (GetAsyncKeyState(VK_SHIFT) & 0x8000) bits |= kModShift;
        if (GetAsyncKeyState(VK_CONTROL) & 0x8000) bits |= kModCtrl;
        if (GetAsyncKeyState(VK_MENU) & 0x8000) bits |= kModAlt;
        return bits;
    }

    bool IsForeground() override { return hwnd_ && GetForegroundWindow() == hwnd_; }

    bool GetClipboardText(std::string& text) override {
        if (!OpenClipboard(hwnd_)) return false;
        bool ok = false;
        // The clipboard is asked for OEM text, which the system can also supply from other text
        // formats.
        if (HANDLE data = GetClipboardData(CF_OEMTEXT)) {
            if (const char* p = static_cast<const char*>(GlobalLock(data))) {
                // Never past the end of the block, whether or not it holds a NUL.
                const size_t limit = GlobalSize(data);
                const size_t len = strnlen(p, limit);
                std::string oem(p, len);
                GlobalUnlock(data);
                // OEM text into the Western code page the engine's text is in.
                text.assign(len, '\0');
                // The conversion is one byte for one byte, so the text keeps the OEM string's
                // length.
                if (len) OemToCharBuffA(oem.c_str(), text.data(), static_cast<DWORD>(len));
                ok = true;
            }
        }
        CloseClipboard();
        return ok;
    }

    // The exclusive level alone already makes the window cover the display, and giving it back does not
    // bring the window back: a switch that fails puts back the place, size and styles it found.
    bool EnterFullScreen() override {
        // Already exclusive: nothing to do. The window's rectangle and styles are read before
        // SwitchMode changes them.
        if (ddraw_) return true;
        if (!hwnd_) return false;
        RECT before{};
        GetWindowRect(hwnd_, &before);
        const LONG style = GetWindowLongA(hwnd_, GWL_STYLE), exStyle = GetWindowLongA(hwnd_, GWL_EXSTYLE);
        if (SwitchMode()) return true;
        // Releases whatever SwitchMode got before it was refused.
        LeaveFullScreenMode();
        SetWindowLongA(hwnd_, GWL_STYLE, style);
        SetWindowLongA(hwnd_, GWL_EXSTYLE, exStyle);
        // SWP_FRAMECHANGED makes the restored styles take effect.
        SetWindowPos(hwnd_, HWND_NOTOPMOST, before.left, before.top, before.right - before.left,
                     before.bottom - before.top, SWP_NOACTIVATE | SWP_FRAMECHANGED);
        InvalidateRect(hwnd_, nullptr, FALSE);
        return false;
    }

    void LeaveFullScreen() override {
        LeaveFullScreenMode();
        // The whole client area is repainted from the store.
        if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
    }

    // Window procedure work that needs the object.
    LRESULT Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        switch (msg) {
            case WM_CLOSE:
                // The engine decides; it destroys the window itself.
                if (!closeSent_) PushType(EventType::Close);
                closeSent_ = true;
                return 0;
            case WM_SIZE: {
                Event e;
                e.type = EventType::Size;
                // A minimized window sends Size with width and height left at the Event's
                // defaults.
                if (wp != SIZE_MINIMIZED) e.width = LOWORD(lp), e.height = HIWORD(lp);
                Push(e);
                return 0;
            }
            case WM_ACTIVATE: {
                Event e;
                e.type = EventType::Activate;
                // Activation by a click counts as active as well.
                e.active = LOWORD(wp) != WA_INACTIVE;
                Push(e);
                return 0;
            }
            case WM_PAINT: {
                PAINTSTRUCT ps;
                // The store copies in only the invalid rectangle; the Paint event then lets the
                // engine redraw.
                paintDc_ = BeginPaint(hwnd, &ps);
                if (paintDc_ && memDc_) {
                    const RECT& r = ps.rcPaint;
                    BitBlt(paintDc_, r.left, r.top, r.right - r.left, r.bottom - r.top, memDc_, r.left, r.top,
                           SRCCOPY);
                }
                EndPaint(hwnd, &ps);
                paintDc_ = nullptr;
                PushType(EventType::Paint);
                return 0;
            }
            case WM_SHOWWINDOW:
                PushType(EventType::Paint);
                return 0;
            case WM_ERASEBKGND:
                return 1;  // the store repaints everything
            case WM_KEYDOWN:
                PushKey(EventType::KeyDown, wp);
                return 0;
            case WM_KEYUP:
                PushKey(EventType::KeyUp, wp);
                return 0;
            case WM_CHAR: {
                Event e;
                e.type = EventType::Char;
                // Only the character's low byte is kept, as 8-bit text.
                e.ch = static_cast<int>(wp & 0xFF);
                Push(e);
                return 0;
            }
            case WM_SYSKEYDOWN:
                PushKey(EventType::SysKeyDown, wp);
                // Alt+F4 is the engine's close request; the default handling would send a second one.
                if (wp == VK_F4) return 0;
                break;
            case WM_SYSKEYUP:
                PushKey(EventType::SysKeyUp, wp);
                break;
            case WM_SYSCOMMAND:
                // Moving, maximizing and the keyboard menu (Alt or F10) are swallowed, so the
                // window keeps its place and size. Other commands, such as minimize, restore and
                // close, get the default handling; close then arrives as WM_CLOSE.
                if (wp == SC_MOVE || wp == SC_MAXIMIZE || wp == SC_KEYMENU) return 0;
                break;
            case WM_MOUSEMOVE:
                // GET_X_LPARAM and GET_Y_LPARAM are signed, so positions left of or above the
                // client area come out negative.
                PushType(EventType::MouseMove, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
                break;
            case WM_LBUTTONDOWN:
                PushType(EventType::LButtonDown, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
                break;
            case WM_LBUTTONUP:
                PushType(EventType::LButtonUp, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
                break;
            case WM_LBUTTONDBLCLK:
                PushType(EventType::LButtonDblClk, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
                return 0;
            case WM_RBUTTONDOWN:
                PushType(EventType::RButtonDown, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
                return 0;
            case WM_RBUTTONUP:
                PushType(EventType::RButtonUp, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
                return 0;
            default:
                break;
        }
        return DefWindowProcA(hwnd, msg, wp, lp);
    }

    HWND Handle() const { return hwnd_; }

  private:
    // The region, the exclusive level, the 800x600 mode and the flip chain; false at the first refusal.
    bool SwitchMode() {
        SetWindowRgn(hwnd_, CreateRectRgn(0, 0, width_, height_), TRUE);
        IDirectDraw* first = nullptr;
        if (FAILED(DirectDrawCreate(nullptr, &first, nullptr)) || !first) return false;
        void* four = nullptr;
        // The first interface is released whether or not the query succeeds; only the IDirectDraw4
        // is kept.
        const HRESULT hr = first->QueryInterface(IID_IDirectDraw4, &four);
        first->Release();
        if (FAILED(hr) || !four) return false;
        ddraw_ = static_cast<IDirectDraw4*>(four);
        if (FAILED(ddraw_->SetCooperativeLevel(hwnd_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN))) return false;
        bool mode = false;
        // The depths are tried in this order and the first accepted wins; a refresh rate of 0
        // takes the default.
        for (DWORD bpp : {32u, 24u, 16u})
            if (SUCCEEDED(ddraw_->SetDisplayMode(kScreenWidth, kScreenHeight, bpp, 0, 0))) {
                mode = true;
                break;
            }
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        // A flipping primary surface with one back buffer attached, fetched just after.
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        desc.dwBackBufferCount = 1;
        if (!mode || FAILED(ddraw_->CreateSurface(&desc, &primary_, nullptr)) || !primary_) return false;
        DDSCAPS2 caps{};
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        if (FAILED(primary_->GetAttachedSurface(&caps, &back_)) || !back_) return false;
        // Both surfaces start black, so nothing stale shows before GDI paints.
        Clear(primary_);
        Clear(back_);
        // All drawing stays on GDI into the window; the exclusive mode only shows it at 800x600.
        InvalidateRect(hwnd_, nullptr, FALSE);
        return true;
    }

    // The client area's pixels, top-down, kept so that a repaint needs nothing from the engine.
    bool MakeStore() {
        void* bits = nullptr;
        HBITMAP next = win32::MakeTopDownSection(width_, height_, bits);
        if (!next) return false;
        const int stride = win32::SectionStride(width_);
        auto* p = static_cast<uint8_t*>(bits);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                uint8_t* q = p + static_cast<ptrdiff_t>(y) * stride + x * 3;
                q[0] = background_ & 0xFF, q[1] = (background_ >> 8) & 0xFF,
                q[2] = (background_ >> 16) & 0xFF;
            }
        // Keep what was drawn where the sizes overlap.
        if (storeBits_) {
            // An old 800x600 store inside a new 640x480 one copies 480 rows of 640 pixels.
            const int cw = std::min(storeW_, width_), ch = std::min(storeH_, height_);
            for (int y = 0; y < ch; ++y)
                std::memcpy(p + static_cast<ptrdiff_t>(y) * stride,
                            storeBits_ + static_cast<ptrdiff_t>(y) * storeStride_,
                            static_cast<size_t>(cw) * 3);
        }
        if (!memDc_) {
            memDc_ = CreateCompatibleDC(nullptr);
            if (!memDc_) {
                DeleteObject(next);
                return false;
            }
            // The DC's original bitmap is kept for Destroy to put back.
            oldBitmap_ = SelectObject(memDc_, next);
        } else {
            SelectObject(memDc_, next);
        }
        // The old store is deleted only after the new one is selected into the DC.
        if (store_) DeleteObject(store_);
        store_ = next;
        storeBits_ = p;
        storeStride_ = stride;
        storeW_ = width_, storeH_ = height_;
        return true;
    }

    static void Clear(IDirectDrawSurface4* s) {
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        if (FAILED(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr))) return;
        // Zeroes lPitch times the height in bytes. If the lock fails, the surface is left as it
        // is.
        if (d.lpSurface) std::memset(d.lpSurface, 0, static_cast<size_t>(d.lPitch) * d.dwHeight);
        s->Unlock(nullptr);
    }

    void LeaveFullScreenMode() {
        if (!ddraw_) return;
        back_ = nullptr;  // goes with the primary surface
        if (primary_) primary_->Release(), primary_ = nullptr;
        // The normal level is restored before the interface is released.
        ddraw_->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
        ddraw_->Release();
        ddraw_ = nullptr;
    }

    HWND hwnd_ = nullptr;
    HBRUSH brush_ = nullptr;
    std::string className_;
    bool classRegistered_ = false;
    bool timerPeriod_ = false;
    bool closeSent_ = false;
    HDC memDc_ = nullptr;
    // Set only between BeginPaint and EndPaint.
    HDC paintDc_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HBITMAP store_ = nullptr;
    uint8_t* storeBits_ = nullptr;
    // The size the store was made at, which MakeStore's overlap copy reads.
    int storeStride_ = 0, storeW_ = 0, storeH_ = 0;
    int width_ = 0, height_ = 0;
    uint32_t background_ = 0;
    // Set only while the exclusive mode is held or being entered.
    IDirectDraw4* ddraw_ = nullptr;
    IDirectDrawSurface4* primary_ = nullptr;
    IDirectDrawSurface4* back_ = nullptr;
};

// Every message of the class goes to the routed window. Before Create claims the routing or after
// Destroy drops it, messages get only the default handling.
LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (Win32Window* w = B().window) return w->Handle(hwnd, msg, wp, lp);
    return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

// Milliseconds since the Backend was first built. The unsigned subtraction stays right when
// timeGetTime wraps around 2^32.
uint32_t NowMs() {
    return timeGetTime() - B().start;
}

uint32_t SystemMs() {
    return timeGetTime();
}

// Windows messages are dispatched only while no event is queued. One message may queue several
// events, and TranslateMessage makes WM_CHAR from key presses. WM_QUIT becomes a Quit event
// carrying its exit code. The oldest event is handed out first.
bool PollEvent(Event& e) {
    auto& q = B().queue;
    MSG msg;
    while (q.empty() && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            Event quit;
            quit.type = EventType::Quit;
            quit.code = static_cast<int>(msg.wParam);
            q.push_back(quit);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (q.empty()) return false;
    e = q.front();
    q.pop_front();
    return true;
}

// Sleeps until a message arrives or the next tick is due, instead of spinning on the queue.
void WaitForEvent(uint32_t timeoutMs) {
    // Events already queued mean there is nothing to wait for.
    if (!B().queue.empty()) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs, QS_ALLINPUT);
}

// The Quit goes straight into the event queue, behind any events already there, not through the
// Windows queue.
void PostQuit(int code) {
    Event e;
    e.type = EventType::Quit;
    e.code = code;
    B().queue.push_back(e);
}

// The window exists only once Create succeeds.
std::unique_ptr<Window> MakeWindow() {
    return std::make_unique<Win32Window>();
}

// The desktop cannot go away under a running program here.
void SetDisplayLostHandler(std::function<void()>) {}

}  // namespace platform

namespace win32 {

// The routed window's handle, or null when none is routed.
HWND MainWindowHandle() {
    auto* w = platform::B().window;
    return w ? w->Handle() : nullptr;
}

}  // namespace win32
