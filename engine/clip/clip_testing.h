#pragma once
// Small builders for tests that need clips with pictures.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/clip/clip.h"
#include "engine/clip/clip_writer.h"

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

// Every frame's script entry (of every animation) becomes the expire action.
inline void ExpireEveryFrame(OClip& c) {
    for (auto& f : c.frames) f->frameAction = kFrameExpire;
    for (auto& a : c.animations) ExpireEveryFrame(*a);
}

// The smallest clip file whose own script ends its life: one pixel of one colour, one animation of
// `frames` frames showing it, the first frame's action the expire action. It loads cleanly.
inline clipfile::ClipWriter ExpiringClip(uint32_t rgb = 0x808080, int frames = 1) {
    clipfile::ClipWriter w;
    const int pixel = w.AddSolid(1, 1, rgb);
    auto& anim = w.AddAnimation();
    for (int f = 0; f < frames; ++f) {
        clipfile::ClipFrame frame;
        frame.bitmap = pixel;
        frame.colorKey = kFrameKeyNone;
        frame.action = f == 0 ? kFrameExpire : kFrameNext;
        anim.push_back(frame);
    }
    return w;
}

// The ways a screen's tick ends a clip that it alone owns, for tests of holders whose clips must survive
// them: the expire action on frame 0, on frame 1 or on the last frame of every animation, or a lifetime.
struct EndingCase {
    const char* name;
    int expireFrame;  // -1: no expire action
    bool lifetime;    // the clips are given a lifetime
};
inline std::vector<EndingCase> EndingCases(int frames) {
    return {{"expire on frame 0", 0, false},
            {"expire on frame 1", 1, false},
            {"expire on the last frame", frames - 1, false},
            {"lifetime set", -1, true}};
}

// Whether the clip runs its expire action in a tick of `ms`: its script step is due and the frame it shows
// (of its current animation) carries the action.
inline bool ExpireDue(const OClip& c, int ms) {
    const OClip* stepper = &c;
    if (c.frames.empty()) {
        if (c.currentAnim < 0 || c.currentAnim >= static_cast<int>(c.animations.size())) return false;
        stepper = c.animations[static_cast<size_t>(c.currentAnim)].get();
    }
    const auto& frames = stepper->frames;
    if (stepper->currentFrame < 0 || stepper->currentFrame >= static_cast<int>(frames.size())) return false;
    return stepper->accumulator + ms >= stepper->frameDelay &&
           frames[static_cast<size_t>(stepper->currentFrame)]->frameAction == kFrameExpire;
}

}  // namespace cliptest
