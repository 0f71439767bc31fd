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
    if ((mods & kModCtrl) && !(mods & kModAlt) && key >= 'A' && key <= 'Z') return key - 'A' + 1;
    return 0;
}

}  // namespace platform
