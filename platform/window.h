#pragma once
// The one top-level window of a program.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Bottom-up 24-bit BGR pixel rows, the layout of the engine's bitmaps.
struct PixelView {
    const uint8_t* bits = nullptr;  // memory row 0 (the bottom row)
    int stride = 0;                 // bytes per memory row
    int rows = 0;                   // memory rows
    int columns = 0;                // pixels per memory row
};

// A window's icon: width x height pixels 0xAARRGGBB (alpha not premultiplied), the top row first.
struct IconImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

enum class ShowMode { Normal, Minimize, Restore };

class Window {
  public:
    virtual ~Window() = default;

    // Creates the hidden borderless window with the given client size, cleared to background (0xRRGGBB).
    // False when it cannot be made.
    virtual bool Create(const std::string& title, const std::string& className, int width, int height,
                        uint32_t background) = 0;
    virtual void Destroy() = 0;
    // The picture the desktop shows for the window (title bar, task bar, dock). Back ends whose program
    // carries its own icons (the Windows resources) keep those.
    virtual void SetIcon(const IconImage& /*icon*/) {}
    virtual void Show(ShowMode mode) = 0;
    // Moves, sizes and shows the window (screen coordinates, client size).
    virtual void SetGeometry(int x, int y, int width, int height) = 0;
    virtual void GetClientSize(int& width, int& height) = 0;

    // Copies a width x height block whose top-left is at memory row srcRow (counted from memory row 0, the
    // block extends to lower rows) and column srcX of src to client position (dstX, dstY). Clipped to the
    // client area.
    virtual void Blit(const PixelView& src, int srcX, int srcRow, int width, int height, int dstX,
                      int dstY) = 0;

    // Cursor relative to the client area, also when outside it.
    virtual void GetCursorPos(int& x, int& y) = 0;
    virtual void GetScreenSize(int& width, int& height) = 0;
    // Bits 1 Shift, 2 Ctrl, 4 Alt: the keys held now.
    virtual int GetModifierKeys() = 0;
    virtual bool IsForeground() = 0;
    // The clipboard's text as 8-bit characters; false when there is none.
    virtual bool GetClipboardText(std::string& text) = 0;

    // Exclusive 800x600 display mode (or a scaled desktop full screen where the display refuses it). True
    // only once the window really covers the display; false leaves the window as it was.
    virtual bool EnterFullScreen() = 0;
    virtual void LeaveFullScreen() = 0;

    // Puts what was drawn since the last call on screen; the loop calls it where each frame ends.
    virtual void Flush() {}
};

// The back end's window; exactly one back end is linked into a program.
std::unique_ptr<Window> MakeWindow();

// What runs when the connection to the display is lost (the X server ended), before the program ends with
// status 1: the save a close makes. It runs on the main thread inside the display call that found the loss,
// so it must use no window or display service; one that has not returned within a few seconds is cut short.
// Empty: the program just ends. Back ends whose display cannot go away never run it.
void SetDisplayLostHandler(std::function<void()> handler);

}  // namespace platform
