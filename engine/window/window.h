#pragma once
#include <cstdint>
#include <memory>

#include "engine/graphics/rect.h"
#include "platform/events.h"
#include "platform/window.h"

class OBitmap;

// Decides when the frame tick is due: when at least the interval has passed since the last tick (a signed
// 32-bit difference, so the clock may wrap). No catching up and no cap.
class FrameTimer {
  public:
    void Start(uint32_t now) { last_ = now; }
    // True and the elapsed time when a tick is due; the next tick is then measured from now.
    bool Due(uint32_t now, int interval, int32_t& elapsed);
    // Milliseconds until the next tick is due (0 when due).
    uint32_t Remaining(uint32_t now, int interval) const;

  private:
    uint32_t last_ = 0;
};

// The one top-level window: message loop, frame tick, virtual handlers and the small window services.
class OWindow {
  public:
    OWindow();
    virtual ~OWindow();
    OWindow(const OWindow&) = delete;
    OWindow& operator=(const OWindow&) = delete;

    virtual bool OnCreate() { return false; }
    virtual void OnDestroy() {}
    virtual void OnCloseRequest();
    virtual void OnActivate() {}
    virtual void OnTick(int32_t /*elapsedMs*/) {}
    virtual void OnPaint() {}
    virtual void OnMouseMove(int /*x*/, int /*y*/) {}
    virtual void OnLButtonDown(int /*x*/, int /*y*/) {}
    virtual void OnRButtonDown(int /*x*/, int /*y*/) {}
    virtual void OnLButtonUp(int /*x*/, int /*y*/) {}
    virtual void OnRButtonUp(int /*x*/, int /*y*/) {}
    virtual void OnLButtonDblClk(int /*x*/, int /*y*/) {}
    virtual void OnKeyDown(int /*key*/, int /*mods*/) {}
    virtual void OnKeyUp(int /*key*/, int /*mods*/) {}
    virtual void OnChar(signed char /*ch*/, int /*mods*/) {}
    virtual void OnSize() {}
    virtual void Show(bool restore);

    // Makes the hidden window and runs OnCreate. Shows "Can't create window" (caption "Error") when the
    // window cannot be made; runs OnDestroy when OnCreate fails.
    bool Create(const char* title, const char* className, int width, int height, int showCommand = 1);
    void ShowAndUpdate();
    // Paints and puts the result on screen at once, for a first frame before a long stretch of loading.
    void UpdateNow();
    // The loop: events, then a tick once the frame interval has passed; sleeps in between.
    int Run();
    // Handles one event as the window procedure would. Returns false for Quit.
    bool HandleEvent(const platform::Event& e);

    void SetFrameInterval(int ms) { frameInterval = ms; }
    void RequestClose();
    void SetPosition(int x, int y, int width, int height);
    void GetCursorPos(int& x, int& y) const;
    void GetScreenSize(int& width, int& height) const;
    int GetModifierKeys() const;
    bool IsForeground() const;
    // At most n characters and a NUL (buffer holds n + 1); untouched when there is no clipboard text.
    void GetClipboardText(char* buffer, int n) const;
    void BlitBitmap(const OBitmap* bitmap, int x, int y, const ORect* rect = nullptr);
    bool EnterFullScreen();
    bool LeaveFullScreen();

    bool IsCreated() const { return native_ != nullptr; }

    int clientWidth = 0, clientHeight = 0;
    int windowX = 0, windowY = 0;
    char title[1024] = {};
    uint32_t backgroundColor = 0xFFFFFF;
    bool noCaption = false;
    bool noThickFrame = false;
    int frameInterval = 100;
    bool closeImmediately = false;
    int showCommand = 0;
    bool outsidePaint = true;
    bool fullScreen = false;
    bool restorePending = false;
    // The icon file the window shows, read before the window is first shown; with none, or a file that does
    // not read as one, the window has the system's.
    const char* iconFile = nullptr;

  private:
    void ApplyStoredGeometry();
    void CloseWindow();

    std::unique_ptr<platform::Window> native_;
    FrameTimer timer_;
    bool quitPosted_ = false;
};

// A formatted message box with the empty caption (text cut to 1023 characters).
int ShowErrorMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Opens a web address in the browser; false when no opener could be started.
bool OpenInShell(const char* url);
