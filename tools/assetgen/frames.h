// Dialog frames and screen pictures (clp/jp0..11.clp) and the intro picture (clp/i1.clp).
#pragma once

#include "model.h"

namespace assetgen {

struct FrameSize {
    int width, height;
};
// Frame picture sizes; each dialog is its frame plus 5 pixels each way.
FrameSize DialogFrameSize(int index);

// Help text box, shared with the help picture layout.
constexpr int kHelpBoxX = 15;
constexpr int kHelpBoxY = 75;

void AddFrameClips(GameData& data);

}  // namespace assetgen
