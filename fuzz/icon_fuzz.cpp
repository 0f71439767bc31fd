// The window icon reader: whatever it takes has the size it claims, and writes back to the same pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/window/window_icon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    platform::IconImage icon;
    if (!ParseIconBmp(bytes, icon)) return 0;
    if (icon.width < 1 || icon.width > kMaxIconSide || icon.height < 1 || icon.height > kMaxIconSide ||
        icon.pixels.size() != static_cast<size_t>(icon.width) * icon.height)
        __builtin_trap();
    platform::IconImage again;
    if (!ParseIconBmp(EncodeIconBmp(icon), again) || again.pixels != icon.pixels) __builtin_trap();
    return 0;
}
