/*
 * Translates key presses as Windows does: a fixed control character for four keys or for
 * Ctrl+letter, and, with NumLock off, a navigation key for each keypad digit and for the decimal
 * key.
 */
#include "platform/input_rules.h"

#include "platform/keys.h"

namespace platform {

int ControlCharFor(int key, int mods) {
    switch (key) {
        case vk::Back:
            return 8;
        case vk::Tab:
            return 9;
        case vk::Return:
            return 13;
        case vk::Escape:
            return 27;
        default:
            break;
    }
    // Alt held with Ctrl gives no control character; Ctrl+'C' gives 3.
    if ((mods & kModCtrl) && !(mods & kModAlt) && key >= 'A' && key <= 'Z') return key - 'A' + 1;
    return 0;
}

int KeypadKeyFor(int key, bool numLock) {
    if (numLock) return key;
    // Numpad0..Numpad9, in order.
    static constexpr int kNavigation[] = {vk::Insert, vk::End,   vk::Down, vk::Next, vk::Left,
                                          vk::Clear,  vk::Right, vk::Home, vk::Up,   vk::Prior};
    // For example, Numpad0 + 4 picks index 4, Left.
    if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9) return kNavigation[key - vk::Numpad0];
    if (key == vk::Decimal) return vk::Delete;
    return key;
}

}  // namespace platform
