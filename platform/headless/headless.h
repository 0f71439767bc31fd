#pragma once
// Controls of the deterministic back end used by tests: a virtual clock, an event queue with times, the
// client area as a readable framebuffer, and records of message boxes and opened addresses.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/window.h"

namespace headless {

// Clears every queue and record and sets the clock to 0.
void Reset();
// Runs what the program set to run when its display is lost (platform::SetDisplayLostHandler), as the X back
// end does before it ends the program; false when nothing is set.
bool LoseDisplay();

void SetTime(uint32_t ms);
void AdvanceTime(uint32_t ms);
// Sets what the system clock (platform::SystemMs) reads now; it then runs with the virtual clock. After
// Reset it reads the same as the virtual clock.
void SetSystemTime(uint32_t ms);

// Queues an event that becomes visible when the clock reaches atMs (now when in the past).
void PushEvent(const platform::Event& e, uint32_t atMs = 0);
void PushEventNow(const platform::Event& e);

// The window's client pixels, top-down rows of width * 3 bytes in blue, green, red order.
struct Framebuffer {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint32_t At(int x, int y) const;  // 0xRRGGBB
};
const Framebuffer& WindowPixels();
// Blit calls made so far.
int BlitCount();
// Blit calls since the window's last Flush, and how many waits for events began with some of them pending.
int UnflushedBlits();
int WaitsWithUnflushedBlits();

struct WindowState {
    bool created = false, visible = false, minimized = false, fullScreen = false;
    int x = 0, y = 0, width = 0, height = 0;
    int geometryCalls = 0;
    std::string title, className;
    platform::IconImage icon;
    bool iconBeforeShown = false;  // the icon was set while the window was hidden
};
const WindowState& Window();

void SetForeground(bool front);
void SetModifierKeys(int bits);
void SetCursor(int x, int y);
void SetScreenSize(int w, int h);
void SetClipboard(const std::string& text);
void ClearClipboard();
// When false, entering full screen is refused.
void SetFullScreenAllowed(bool allowed);
// When set, a refused switch leaves the window covering the screen, as a display that cannot take the mode
// may do mid-switch.
void SetFullScreenRefusalCoversScreen(bool covers);
// When false, window creation fails.
void SetWindowCreationAllowed(bool allowed);

struct MessageBoxRecord {
    std::string text, caption;
};
const std::vector<MessageBoxRecord>& MessageBoxes();
const std::vector<std::string>& OpenedUrls();

}  // namespace headless
