/*
 * Owns in-memory OClip objects through unique_ptrs and hands out raw pointers to them through Of.
 * A MemoryPictures instance must therefore outlive any board built from those pointers.
 */
#pragma once
// Board pictures made in memory for benches and fuzzers: 14 cell pictures of 8 frames, the turn marker,
// ten digits and six three-picture buttons.
#include <memory>
#include <vector>

#include "engine/clip/clip_testing.h"
#include "rules/model/board_config.h"

namespace boardtest {

struct MemoryPictures {
    explicit MemoryPictures(int cellWidth = 28, int cellHeight = 32) {
        for (int p = 0; p < rules::kCellPictures; ++p) {
            cells.push_back(std::make_unique<OClip>());
            // Cell picture p is filled with 0x101010 times (p + 1), so every cell picture gets a
            // different solid value; for example, p = 2 gives 0x303030.
            cliptest::AddSolidFrames(*cells.back(), 8, cellWidth, cellHeight,
                                     0x101010u * static_cast<uint32_t>(p + 1));
        }
        // misc[0] is one 12x12 frame, and misc[1] holds ten one-frame animations of 16x20.
        misc.push_back(std::make_unique<OClip>());
        cliptest::AddSolidFrames(*misc.back(), 1, 12, 12);
        misc.push_back(std::make_unique<OClip>());
        cliptest::AddAnimations(*misc.back(), {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 16, 20);
        for (int b = 0; b < rules::kButtonPictures; ++b) {
            buttons.push_back(std::make_unique<OClip>());
            cliptest::AddAnimations(*buttons.back(), {1, 1, 1}, 14, 14);
        }
    }
    // Returns non-owning pointers in list order; they dangle once the owning vector is cleared or
    // destroyed.
    static std::vector<OClip*> Of(const std::vector<std::unique_ptr<OClip>>& list) {
        std::vector<OClip*> out;
        for (const auto& c : list) out.push_back(c.get());
        return out;
    }
    std::vector<std::unique_ptr<OClip>> cells, misc, buttons;
};

}  // namespace boardtest
