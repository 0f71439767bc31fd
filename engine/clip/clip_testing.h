#pragma once
// Small builders for tests that need clips with pictures.
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "engine/clip/clip.h"

namespace cliptest {

inline std::unique_ptr<OBitmap> Solid(int w, int h, uint32_t rgb) {
    auto b = std::make_unique<OBitmap>();
    b->Create(w, h, rgb);
    return b;
}

// Frames of the given sizes, each its own colour.
inline void AddSolidFrames(OClip& c, int n, int w, int h, uint32_t rgb = 0x102030) {
    for (int i = 0; i < n; ++i) c.AddFrame(Solid(w, h, rgb + static_cast<uint32_t>(i) * 0x010101));
}

// One animation per entry, each with that many frames.
inline void AddAnimations(OClip& c, std::initializer_list<int> frameCounts, int w = 4, int h = 4) {
    uint32_t rgb = 0x400000;
    for (int n : frameCounts) {
        OClip* a = c.AddAnimation();
        AddSolidFrames(*a, n, w, h, rgb);
        rgb += 0x002000;
    }
}

}  // namespace cliptest
