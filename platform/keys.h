#pragma once
// Windows virtual-key codes and modifier bits: the engine's key vocabulary on every back end.

namespace vk {
constexpr int Back = 0x08, Tab = 0x09, Clear = 0x0C, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12,
              Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22,
              End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28, Insert = 0x2D,
              Delete = 0x2E, F1 = 0x70, F4 = 0x73, F10 = 0x79, F12 = 0x7B, Numpad0 = 0x60, Multiply = 0x6A,
              Add = 0x6B, Subtract = 0x6D, Decimal = 0x6E, Divide = 0x6F;
}  // namespace vk

enum ModifierBits { kModShift = 1, kModCtrl = 2, kModAlt = 4 };
