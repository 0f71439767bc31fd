#pragma once
// Input and window events, already in the engine's vocabulary: Windows virtual-key codes, 8-bit characters,
// client coordinates. A back end produces them with the window-system behaviours the engine relies on
// (characters for Backspace/Tab/Enter/Esc/Ctrl+letter, the double-click rule, system keys while Alt is held).
#include <cstdint>

namespace platform {

enum class EventType {
    MouseMove,
    LButtonDown,
    LButtonUp,
    LButtonDblClk,
    RButtonDown,
    RButtonUp,
    KeyDown,  // key: virtual-key code
    KeyUp,
    SysKeyDown,  // a key pressed while Alt is held, Alt itself, or F10
    SysKeyUp,
    Char,      // ch: the character byte (signed 8-bit in the engine)
    Activate,  // active: gained (1) or lost (0) the foreground
    Paint,
    Size,   // width, height: the new client size (0 x 0 when minimised)
    Close,  // the window manager asks the window to close (Alt+F4, the close box)
    Quit,   // code: the loop's result
};

struct Event {
    EventType type = EventType::Paint;
    int x = 0, y = 0;
    int key = 0;
    int ch = 0;
    int width = 0, height = 0;
    int active = 0;
    int code = 0;
};

// Returns true and fills e when an event is waiting.
bool PollEvent(Event& e);
// Blocks until an event may be waiting or timeoutMs has passed. Presents pending window pixels first.
void WaitForEvent(uint32_t timeoutMs);
// Queues a Quit event with the given code (the loop ends when it is taken).
void PostQuit(int code);

}  // namespace platform
