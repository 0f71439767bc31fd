// The SDL2 back end: window, events, clock. It reproduces the window-system rules the engine relies on:
// characters for Backspace/Tab/Enter/Esc/Ctrl+letter, system keys while Alt is held, the double-click rule,
// mouse moves only from inside the client area, and a persistent framebuffer. The framebuffer goes to the
// window's own surface (no GPU context: it costs start-up time and memory a 2D game does not need), and only
// the part drawn since the last present is converted and sent.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <vector>

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/events.h"
#include "platform/input_rules.h"
#include "platform/keys.h"
#include "platform/screen_size.h"
#include "platform/sdl/close_signals.h"
#include "platform/sdl/x11_errors.h"
#include "platform/sdl/x11_pointer.h"
#include "platform/sdl/x11_screen.h"
#include "platform/sdl/x11_wait.h"
#include "platform/window.h"

namespace platform {
namespace {

class SdlWindow;
void Translate(const SDL_Event& ev);

// The desktop entry's StartupWMClass (dist/linux/glimmerhold.desktop), also its name.
constexpr char kWindowClass[] = "glimmerhold";
constexpr const char* kWindowClassVariables[] = {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"};

struct Backend {
    bool videoReady = false;
    std::deque<Event> queue;
    SdlWindow* window = nullptr;
    bool closeSent = false;
    // Pumping SDL costs several reads of the X connection. While input comes in it is pumped on every
    // pass; once it has been quiet for a while, only when the connection has something to read.
    bool pumpDue = true;
    std::vector<const char*> classSet;  // the class variables set here, until the window is made
    uint32_t lastPumpMs = 0, lastInputMs = 0, lastWaitMs = 0;

    ~Backend() {
        if (videoReady) SDL_Quit();
    }
    bool EnsureVideo() {
        if (videoReady) return true;
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The window's class is the desktop entry's StartupWMClass, whatever the program's file is called, so
        // that a dock or task bar finds the entry (and its icon) for the window. SDL reads it from the
        // environment; a value the player set stays, and ours goes once the window is made (the programs the
        // game starts, the browser, are not given it).
        for (const char* name : kWindowClassVariables)
            if (!std::getenv(name)) setenv(name, kWindowClass, 1), classSet.push_back(name);
        sdl::InstallLateWindowErrorFilter();
        sdl::InstallLostDisplayExit();
        sdl::InstallCloseSignalHandlers();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
        const char* driver = SDL_GetCurrentVideoDriver();
        // SDL falls back to these without a display; a window on them shows nothing to anyone, and the game
        // would run unseen until killed.
        if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return false;
        }
        // X has its own shared-memory window surface; other drivers need SDL's texture-backed one.
        if (std::strcmp(driver, "x11") == 0) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            sdl::EnableX11Events();
        }
        videoReady = true;
        return true;
    }
};

Backend& B() {
    static Backend b;
    return b;
}

int ModBits(SDL_Keymod m) {
    int bits = 0;
    if (m & KMOD_SHIFT) bits |= kModShift;
    if (m & KMOD_CTRL) bits |= kModCtrl;
    if (m & KMOD_ALT) bits |= kModAlt;
    return bits;
}

int VirtualKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return vk::F1 + (k - SDLK_F1);
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return vk::Numpad0 + 1 + (k - SDLK_KP_1);
    switch (k) {
        case SDLK_BACKSPACE:
            return vk::Back;
        case SDLK_TAB:
            return vk::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return vk::Return;
        case SDLK_ESCAPE:
            return vk::Escape;
        case SDLK_SPACE:
            return vk::Space;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return vk::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return vk::Control;
        case SDLK_LALT:
        case SDLK_RALT:
            return vk::Menu;
        case SDLK_PAUSE:
            return vk::Pause;
        case SDLK_CAPSLOCK:
            return vk::Capital;
        case SDLK_PAGEUP:
            return vk::Prior;
        case SDLK_PAGEDOWN:
            return vk::Next;
        case SDLK_END:
            return vk::End;
        case SDLK_HOME:
            return vk::Home;
        case SDLK_LEFT:
            return vk::Left;
        case SDLK_UP:
            return vk::Up;
        case SDLK_RIGHT:
            return vk::Right;
        case SDLK_DOWN:
            return vk::Down;
        case SDLK_INSERT:
            return vk::Insert;
        case SDLK_DELETE:
            return vk::Delete;
        case SDLK_KP_0:
            return vk::Numpad0;
        case SDLK_KP_MULTIPLY:
            return vk::Multiply;
        case SDLK_KP_PLUS:
            return vk::Add;
        case SDLK_KP_MINUS:
            return vk::Subtract;
        case SDLK_KP_PERIOD:
            return vk::Decimal;
        case SDLK_KP_DIVIDE:
            return vk::Divide;
        case SDLK_SEMICOLON:
            return 0xBA;
        case SDLK_EQUALS:
            return 0xBB;
        case SDLK_COMMA:
            return 0xBC;
        case SDLK_MINUS:
            return 0xBD;
        case SDLK_PERIOD:
            return 0xBE;
        case SDLK_SLASH:
            return 0xBF;
        case SDLK_BACKQUOTE:
            return 0xC0;
        case SDLK_LEFTBRACKET:
            return 0xDB;
        case SDLK_BACKSLASH:
            return 0xDC;
        case SDLK_RIGHTBRACKET:
            return 0xDD;
        case SDLK_QUOTE:
            return 0xDE;
        default:
            return 0;
    }
}

class SdlWindow final : public Window {
  public:
    ~SdlWindow() override { Destroy(); }

    bool Create(const std::string& title, const std::string&, int w, int h, uint32_t bg) override {
        if (!B().EnsureVideo()) return false;
        width_ = std::max(w, 1);
        height_ = std::max(h, 1);
        background_ = bg;
        win_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
                                height_, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
        for (const char* name : B().classSet) unsetenv(name);
        B().classSet.clear();
        if (!win_) return false;
        MakeFramebuffer();
        B().window = this;
        B().closeSent = false;
        SDL_StartTextInput();
        return true;
    }

    void Destroy() override {
        if (stage_) SDL_FreeSurface(stage_);
        if (win_) {
            SDL_SetWindowFullscreen(win_, 0);
            SDL_DestroyWindow(win_);
        }
        stage_ = nullptr, win_ = nullptr;
        heldDisplay_ = false;
        if (B().window == this) B().window = nullptr;
    }

    void SetIcon(const IconImage& icon) override {
        if (!win_ || icon.width <= 0 || icon.height <= 0 ||
            icon.pixels.size() != static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height))
            return;
        // SDL copies the pixels (on X into _NET_WM_ICON) before it returns.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon.pixels.data()), icon.width,
                                               icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return;
        SDL_SetWindowIcon(win_, surface);
        SDL_FreeSurface(surface);
    }

    void Show(ShowMode mode) override {
        if (!win_) return;
        if (mode == ShowMode::Minimize) {
            SDL_MinimizeWindow(win_);
            return;
        }
        SDL_ShowWindow(win_);
        if (mode == ShowMode::Restore) SDL_RestoreWindow(win_);
        SDL_RaiseWindow(win_);
        MarkDirty();
    }

    void SetGeometry(int x, int y, int w, int h) override {
        if (!win_) return;
        if (w > 0 && h > 0 && (w != width_ || h != height_)) {
            width_ = w, height_ = h;
            MakeFramebuffer();
        }
        // Holding the display ourselves, the window keeps it: the place is where leaving goes back to.
        if (heldDisplay_) {
            heldX_ = x, heldY_ = y;
            MarkDirty();
            return;
        }
        if (w > 0 && h > 0) {
            // Compared with the window's own size, not ours: leaving full screen without a window manager
            // can leave the window at the desktop's size while we still hold the old one.
            int ww = 0, wh = 0;
            SDL_GetWindowSize(win_, &ww, &wh);
            if (ww != w || wh != h) SDL_SetWindowSize(win_, w, h);
        }
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(win_, &wx, &wy);
        const bool moves = wx != x || wy != y;
        if (moves) {
            // Motion already reported was relative to the old place: take it in before the move.
            SDL_PumpEvents();
            SDL_Event ev;
            while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Translate(ev);
        }
        // A window not shown yet stands where it was made; a move there would only wait on the server.
        if (moves || !(SDL_GetWindowFlags(win_) & SDL_WINDOW_HIDDEN)) SDL_SetWindowPosition(win_, x, y);
        SDL_ShowWindow(win_);
        MarkDirty();
    }

    void GetClientSize(int& w, int& h) override {
        if (win_ && (SDL_GetWindowFlags(win_) & SDL_WINDOW_MINIMIZED)) {
            w = h = 0;
            return;
        }
        w = width_, h = height_;
    }

    void Blit(const PixelView& src, int srcX, int srcRow, int w, int h, int dstX, int dstY) override {
        for (int j = 0; j < h; ++j) {
            const int dy = dstY + j, row = srcRow - j;
            if (dy < 0 || dy >= height_) continue;
            if (row < 0 || row >= src.rows) continue;
            int x0 = std::max({0, dstX, dstX - srcX}),
                x1 = std::min({width_, dstX + w, dstX + src.columns - srcX});
            if (x0 >= x1) continue;
            std::memcpy(&fb_[(static_cast<size_t>(dy) * width_ + x0) * 3],
                        src.bits + static_cast<ptrdiff_t>(row) * src.stride + (srcX + x0 - dstX) * 3,
                        static_cast<size_t>(x1 - x0) * 3);
            AddDirty(x0, dy, x1, dy + 1);
        }
    }

    // The pointer comes from our own motion events: the global query can stay stale while a button is held
    // with synthetic (XTEST) input, and a drag would then not follow.
    void GetCursorPos(int& x, int& y) override {
        int gx = pointerX_, gy = pointerY_, wx = 0, wy = 0;
        if (!pointerKnown_) SDL_GetGlobalMouseState(&gx, &gy);
        if (win_) SDL_GetWindowPosition(win_, &wx, &wy);
        x = gx - wx, y = gy - wy;
        MapPoint(x, y);
    }

    // A pointer event's window position: noted for GetCursorPos, then mapped to the canvas.
    void PointerEvent(int& x, int& y) {
        TrackPointer(x, y);
        MapPoint(x, y);
    }
    // Kept in screen coordinates so that it stays right when we move the window under a resting pointer.
    void TrackPointer(int x, int y) {
        if (screenPointer_) return;
        int wx = 0, wy = 0;
        if (win_) SDL_GetWindowPosition(win_, &wx, &wy);
        pointerX_ = wx + x, pointerY_ = wy + y;
        pointerKnown_ = true;
    }
    // Where the window system tells the screen position itself (X), that is taken instead.
    void SetScreenPointer(int x, int y) {
        pointerX_ = x, pointerY_ = y;
        pointerKnown_ = screenPointer_ = true;
    }
    // Outside the window with no button held no motion reaches us: ask the system instead.
    void PointerLeft() {
        if (SDL_GetMouseState(nullptr, nullptr) == 0) pointerKnown_ = false;
    }

    void GetScreenSize(int& w, int& h) override {
        SDL_DisplayMode mode;
        const int display = win_ ? std::max(SDL_GetWindowDisplayIndex(win_), 0) : 0;
        if (SDL_GetDesktopDisplayMode(display, &mode) == 0) {
            w = mode.w, h = mode.h;
        } else {
            w = width_, h = height_;
        }
    }

    int GetModifierKeys() override { return ModBits(SDL_GetModState()); }

    bool IsForeground() override { return win_ && (SDL_GetWindowFlags(win_) & SDL_WINDOW_INPUT_FOCUS); }

    bool GetClipboardText(std::string& text) override {
        if (!SDL_HasClipboardText()) return false;
        char* s = SDL_GetClipboardText();
        if (!s) return false;
        text = Utf8ToCp1252(s);
        SDL_free(s);
        return true;
    }

    // Whatever did it, full screen counts only once the window really covers the display; where the system
    // did not do it, the window takes the display itself, and where that fails too it stays as it was, so
    // that the full-screen button is always in reach.
    bool EnterFullScreen() override {
        if (!win_) return false;
        if (heldDisplay_) return true;
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(win_, &x, &y);
        SDL_GetWindowSize(win_, &w, &h);
        // Without a window manager nobody carries out the system's full screen (SDL reports success all the
        // same), and waiting to see it would only stall the click.
        const bool managed = sdl::WindowManagerRuns(win_);
        if (managed && SystemFullScreen()) {
            MarkDirty();
            return true;
        }
        if (HoldDisplay(managed)) return true;
        SDL_SetWindowSize(win_, w, h);
        SDL_SetWindowPosition(win_, x, y);
        MarkDirty();
        return false;
    }

    void LeaveFullScreen() override {
        if (!win_) return;
        if (heldDisplay_) {
            heldDisplay_ = false;
            SDL_SetWindowSize(win_, width_, height_);
            SDL_SetWindowPosition(win_, heldX_, heldY_);
        } else {
            SDL_SetWindowFullscreen(win_, 0);
        }
        MarkDirty();
    }

    // SDL's present waits for the server's reply, which may bring events along: the next poll takes them in.
    void Flush() override {
        if (Present()) B().pumpDue = true;
    }

    // Window coordinates to framebuffer coordinates (they differ only when the desktop is filled, scaled).
    void MapPoint(int& x, int& y) const {
        if (!win_) return;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(win_, &ww, &wh);
        if (ww == width_ && wh == height_) return;
        const SDL_Rect dst = Letterbox(ww, wh);
        if (dst.w <= 0 || dst.h <= 0) return;
        x = static_cast<int>(std::floor((x - dst.x) * static_cast<double>(width_) / dst.w));
        y = static_cast<int>(std::floor((y - dst.y) * static_cast<double>(height_) / dst.h));
    }

    void MarkDirty() { dirty_ = Box{0, 0, width_, height_}; }
    Uint32 Id() const { return win_ ? SDL_GetWindowID(win_) : 0; }
    SDL_Window* Handle() const { return win_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    static constexpr Uint32 kWindowManagerWaitMs = 1000;

    // True when something went to the window (and so to the server and back).
    bool Present() {
        if (!win_ || dirty_.Empty()) return false;
        SDL_Surface* surface = SDL_GetWindowSurface(win_);
        if (!surface) return false;
        // A new or resized surface holds nothing of ours yet.
        if (surface != lastSurface_ || surface->w != lastW_ || surface->h != lastH_) MarkDirty();
        lastSurface_ = surface, lastW_ = surface->w, lastH_ = surface->h;
        const Box d = dirty_;
        dirty_ = Box{};
        if (surface->w == width_ && surface->h == height_) {
            if (!CopyTo(surface, d)) return false;
            const SDL_Rect r{d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0};
            SDL_UpdateWindowSurfaceRects(win_, &r, 1);
            LogFirstFrame();
            return true;
        }
        // Scaled: convert into a stage of our size, then stretch it, keeping the aspect ratio.
        if (!stage_ || stage_->format->format != surface->format->format) {
            if (stage_) SDL_FreeSurface(stage_);
            stage_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, surface->format->format);
            if (!stage_) return false;
            if (!CopyTo(stage_, Box{0, 0, width_, height_})) return false;
        } else if (!CopyTo(stage_, d)) {
            return false;
        }
        const SDL_Rect dst = Letterbox(surface->w, surface->h);
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_BlitScaled(stage_, nullptr, surface, const_cast<SDL_Rect*>(&dst));
        SDL_UpdateWindowSurface(win_);
        LogFirstFrame();
        return true;
    }

    int DisplayIndex() const { return std::max(SDL_GetWindowDisplayIndex(win_), 0); }

    // The exclusive mode of the game's size where the display has it, else the desktop filled (Present
    // scales).
    bool SystemFullScreen() {
        SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, kScreenWidth, kScreenHeight, 0, nullptr}, got;
        if (SDL_GetClosestDisplayMode(DisplayIndex(), &want, &got) && got.w == kScreenWidth &&
            got.h == kScreenHeight && SDL_SetWindowDisplayMode(win_, &got) == 0 &&
            TakesEffect(SDL_WINDOW_FULLSCREEN))
            return true;
        return TakesEffect(SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    bool TakesEffect(Uint32 mode) {
        if (SDL_SetWindowFullscreen(win_, mode) == 0 && CoversDisplay(kWindowManagerWaitMs)) return true;
        SDL_SetWindowFullscreen(win_, 0);
        return false;
    }

    // The window moved to the display's origin and sized to it, the picture scaled into it.
    bool HoldDisplay(bool managed) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(DisplayIndex(), &bounds) != 0) return false;
        SDL_GetWindowPosition(win_, &heldX_, &heldY_);
        SDL_SetWindowPosition(win_, bounds.x, bounds.y);
        SDL_SetWindowSize(win_, bounds.w, bounds.h);
        SDL_RaiseWindow(win_);
        if (!CoversDisplay(managed ? kWindowManagerWaitMs : 0)) return false;
        heldDisplay_ = true;
        MarkDirty();
        return true;
    }

    // Whether the window covers its display, asked of the window system until waitMs have passed (a window
    // manager answers a request in its own time). Where the window system cannot be asked, SDL's word holds.
    bool CoversDisplay(Uint32 waitMs) {
        SDL_Rect want;
        if (SDL_GetDisplayBounds(DisplayIndex(), &want) != 0) return false;
        const Uint32 start = SDL_GetTicks();
        for (;;) {
            SDL_Rect got;
            if (!sdl::RealWindowRect(win_, got)) return true;
            if (got.x <= want.x && got.y <= want.y && got.x + got.w >= want.x + want.w &&
                got.y + got.h >= want.y + want.h)
                return true;
            if (SDL_GetTicks() - start >= waitMs) return false;
            SDL_Delay(10);
        }
    }

    bool MakeFramebuffer() {
        std::vector<uint8_t> next(static_cast<size_t>(width_) * height_ * 3);
        for (size_t i = 0; i < next.size(); i += 3) {
            next[i] = background_ & 0xFF;
            next[i + 1] = (background_ >> 8) & 0xFF;
            next[i + 2] = (background_ >> 16) & 0xFF;
        }
        // Keep what was drawn where the sizes overlap.
        if (!fb_.empty()) {
            const int copyW = std::min(oldW_, width_), copyH = std::min(oldH_, height_);
            for (int y = 0; y < copyH; ++y)
                std::memcpy(&next[static_cast<size_t>(y) * width_ * 3],
                            &fb_[static_cast<size_t>(y) * oldW_ * 3], static_cast<size_t>(copyW) * 3);
        }
        fb_.swap(next);
        oldW_ = width_, oldH_ = height_;
        if (stage_) SDL_FreeSurface(stage_);
        stage_ = nullptr;
        MarkDirty();
        return true;
    }

    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x0 >= x1 || y0 >= y1; }
    };

    void AddDirty(int x0, int y0, int x1, int y1) {
        if (dirty_.Empty()) {
            dirty_ = Box{x0, y0, x1, y1};
            return;
        }
        dirty_ = Box{std::min(dirty_.x0, x0), std::min(dirty_.y0, y0), std::max(dirty_.x1, x1),
                     std::max(dirty_.y1, y1)};
    }

    // With GLIMMERHOLD_FRAME_LOG set, the wall-clock time of the first frame at each new window size goes to
    // stderr once its pixels are sent, as the bare program logs its own: start-up is measured against it.
    void LogFirstFrame() {
        static const bool enabled = std::getenv("GLIMMERHOLD_FRAME_LOG") != nullptr;
        if (!enabled || (loggedW_ == width_ && loggedH_ == height_)) return;
        loggedW_ = width_, loggedH_ = height_;
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        std::fprintf(stderr, "frame %dx%d at %lld ms\n", width_, height_,
                     static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
    }

    bool CopyTo(SDL_Surface* s, const Box& b) {
        if (s->w < width_ || s->h < height_ || b.Empty()) return false;
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
        const int bpp = s->format->BytesPerPixel;
        const int rc = SDL_ConvertPixels(
            b.x1 - b.x0, b.y1 - b.y0, SDL_PIXELFORMAT_BGR24,
            &fb_[(static_cast<size_t>(b.y0) * width_ + b.x0) * 3], width_ * 3, s->format->format,
            static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(b.y0) * s->pitch + b.x0 * bpp,
            s->pitch);
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        return rc == 0;
    }

    SDL_Rect Letterbox(int sw, int sh) const {
        const double scale = std::min(static_cast<double>(sw) / width_, static_cast<double>(sh) / height_);
        const int w = static_cast<int>(width_ * scale), h = static_cast<int>(height_ * scale);
        return SDL_Rect{(sw - w) / 2, (sh - h) / 2, w, h};
    }

    SDL_Window* win_ = nullptr;
    SDL_Surface* stage_ = nullptr;
    SDL_Surface* lastSurface_ = nullptr;
    int lastW_ = 0, lastH_ = 0, loggedW_ = 0, loggedH_ = 0;
    std::vector<uint8_t> fb_;
    int width_ = 0, height_ = 0, oldW_ = 0, oldH_ = 0;
    uint32_t background_ = 0;
    Box dirty_;
    bool pointerKnown_ = false, screenPointer_ = false;
    // The window holds the display by its own size and place (full screen where the system did not do it);
    // heldX_, heldY_ is the place to go back to.
    bool heldDisplay_ = false;
    int heldX_ = 0, heldY_ = 0;
    int pointerX_ = 0, pointerY_ = 0;
};

void Push(EventType type, int x = 0, int y = 0) {
    Event e;
    e.type = type;
    e.x = x, e.y = y;
    B().queue.push_back(e);
}

void PushKey(EventType type, int key) {
    Event e;
    e.type = type;
    e.key = key;
    B().queue.push_back(e);
}

void PushChar(int ch) {
    Event e;
    e.type = EventType::Char;
    e.ch = ch & 0xFF;
    B().queue.push_back(e);
}

void PushClose() {
    if (B().closeSent) return;
    B().closeSent = true;
    Push(EventType::Close);
}

void Translate(const SDL_Event& ev) {
    SdlWindow* w = B().window;
    const int cw = w ? w->Width() : 0, ch = w ? w->Height() : 0;
    auto clampX = [&](int x) { return std::clamp(x, 0, std::max(cw - 1, 0)); };
    auto clampY = [&](int y) { return std::clamp(y, 0, std::max(ch - 1, 0)); };
    switch (ev.type) {
        case SDL_QUIT:
            PushClose();
            break;
        case SDL_SYSWMEVENT: {
            int x = 0, y = 0;
            if (w && sdl::X11PointerOnScreen(ev, x, y)) w->SetScreenPointer(x, y);
            if (w) sdl::TakeFocusOnPress(w->Handle(), ev);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    PushClose();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST: {
                    Event e;
                    e.type = EventType::Activate;
                    e.active = ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                    B().queue.push_back(e);
                    break;
                }
                case SDL_WINDOWEVENT_LEAVE:
                    if (w) w->PointerLeft();
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                    if (w) w->MarkDirty();
                    Push(EventType::Paint);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    Event e;
                    e.type = EventType::Size;
                    if (ev.window.event != SDL_WINDOWEVENT_MINIMIZED) e.width = cw, e.height = ch;
                    B().queue.push_back(e);
                    break;
                }
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // SDL names keypad keys by their digit whatever NumLock says.
            const int key = KeypadKeyFor(VirtualKey(ev.key.keysym.sym), (ev.key.keysym.mod & KMOD_NUM) != 0);
            if (!key) break;
            const int mods = ModBits(static_cast<SDL_Keymod>(ev.key.keysym.mod));
            const bool down = ev.type == SDL_KEYDOWN;
            // Alt itself, F10 and anything pressed with Alt held are system keys.
            if (key == vk::Menu || key == vk::F10 || (mods & kModAlt)) {
                PushKey(down ? EventType::SysKeyDown : EventType::SysKeyUp, key);
                break;
            }
            PushKey(down ? EventType::KeyDown : EventType::KeyUp, key);
            if (down) {
                if (const int c = ControlCharFor(key, mods)) PushChar(c);
            }
            break;
        }
        case SDL_TEXTINPUT: {
            if (ModBits(SDL_GetModState()) & (kModAlt | kModCtrl)) break;
            for (char c : Utf8ToCp1252(ev.text.text)) PushChar(static_cast<unsigned char>(c));
            break;
        }
        case SDL_MOUSEMOTION: {
            int x = ev.motion.x, y = ev.motion.y;
            if (w) w->PointerEvent(x, y);
            if (x >= 0 && y >= 0 && x < cw && y < ch) Push(EventType::MouseMove, x, y);
            break;
        }
        case SDL_MOUSEBUTTONDOWN: {
            const bool dbl = ev.button.clicks >= 2 && ev.button.clicks % 2 == 0;
            int x = ev.button.x, y = ev.button.y;
            if (w) w->PointerEvent(x, y);
            x = clampX(x), y = clampY(y);
            if (ev.button.button == SDL_BUTTON_LEFT) {
                Push(dbl ? EventType::LButtonDblClk : EventType::LButtonDown, x, y);
            } else if (ev.button.button == SDL_BUTTON_RIGHT && !dbl) {
                // The right double click has no handler: that press is lost.
                Push(EventType::RButtonDown, x, y);
            }
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            int x = ev.button.x, y = ev.button.y;
            if (w) w->PointerEvent(x, y);
            x = clampX(x), y = clampY(y);
            if (ev.button.button == SDL_BUTTON_LEFT) Push(EventType::LButtonUp, x, y);
            if (ev.button.button == SDL_BUTTON_RIGHT) Push(EventType::RButtonUp, x, y);
            break;
        }
        default:
            break;
    }
}

}  // namespace

uint32_t NowMs() {
    return SDL_GetTicks();
}

uint32_t SystemMs() {
    timespec ts{};
#ifdef CLOCK_BOOTTIME
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
#endif
        clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
}

bool PollEvent(Event& e) {
    auto& q = B().queue;
    if (sdl::TakeCloseSignal()) PushClose();
    if (q.empty() && B().videoReady) {
        Backend& b = B();
        const uint32_t now = SDL_GetTicks();
        // A loop whose ticks run back to back never reaches the wait: take input in on every poll then.
        constexpr uint32_t kBusyMs = 50;
        if (b.pumpDue || now - b.lastWaitMs >= kBusyMs) {
            SDL_PumpEvents();
            b.pumpDue = false;
            b.lastPumpMs = now;
        }
        // Events SDL queued itself (or another thread pushed) need no pump.
        SDL_Event ev;
        while (q.empty() && SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            b.lastInputMs = now;
            Translate(ev);
        }
    }
    if (q.empty()) return false;
    e = q.front();
    q.pop_front();
    return true;
}

void WaitForEvent(uint32_t timeoutMs) {
    Backend& b = B();
    b.lastWaitMs = SDL_GetTicks();
    if (!b.queue.empty() || b.pumpDue) return;
    if (!b.videoReady) {
        SDL_Delay(timeoutMs);
        return;
    }
    const int ms = static_cast<int>(std::min<uint32_t>(timeoutMs, 1000));
    // Quiet: wait on the connection itself. An input method answering over another channel, or events a
    // request read along, are still taken in by the pump a few times a second.
    constexpr uint32_t kQuietMs = 1000, kQuietPumpMs = 250;
    const uint32_t now = SDL_GetTicks();
    if (b.window && now - b.lastInputMs >= kQuietMs) {
        const auto wait = sdl::WaitForX11Input(b.window->Handle(), ms);
        if (wait != sdl::InputWait::Unsupported) {
            if (wait == sdl::InputWait::Input || SDL_GetTicks() - b.lastPumpMs >= kQuietPumpMs)
                b.pumpDue = true;
            return;
        }
    }
    SDL_WaitEventTimeout(nullptr, ms);
    b.pumpDue = true;
}

void PostQuit(int code) {
    Event e;
    e.type = EventType::Quit;
    e.code = code;
    B().queue.push_back(e);
}

std::unique_ptr<Window> MakeWindow() {
    return std::make_unique<SdlWindow>();
}

}  // namespace platform
