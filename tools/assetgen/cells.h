// Board cell pictures (three sets of 14 flip animations) and the six colour buttons.
#pragma once

#include <cstdint>

#include "model.h"

namespace assetgen {

struct CellColour {
    uint32_t base;
    const char* name;
};
// The six colours: distinct in hue and lightness, each with its own glyph.
extern const CellColour kCellColours[6];
constexpr uint32_t kStone = 0x464A52;

constexpr int kFlipFrames = 8;

// Picture index 0..13 of a level: c plain colour c (6 = island stone), c + 7 territory look.
ClipImage MakeCellClip(int level, int index);
ClipImage MakeColourButton(int colourIndex);
// A still face for the help text and the contact sheet.
Picture MakeCellFace(int width, int height, int slant, int index);

void AddCellClips(GameData& data);

}  // namespace assetgen
