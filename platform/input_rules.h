#pragma once
// Window-system input rules that every back end reproduces, kept free of any media library so they can be
// tested on their own.

namespace platform {

// The character a key press produces besides printable text: Backspace 8, Tab 9, Enter 13, Esc 27 and
// Ctrl+letter 1..26. Returns 0 when the key produces none of these.
int ControlCharFor(int vkCode, int modifiers);

// A keypad key as Windows reports it: with NumLock off the digit and decimal keys are the navigation keys
// printed on them (Numpad4 is Left, Decimal is Delete, Numpad5 is Clear). Other keys pass unchanged.
int KeypadKeyFor(int vkCode, bool numLock);

}  // namespace platform
