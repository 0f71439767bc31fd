// Board geometry per level: the one source for the configuration and for the cell picture sizes.
#pragma once

#include "rules/model/board_config.h"

namespace assetgen {

struct LevelGeometry {
    const char* name;  // section suffix: novice, expert, master
    int size;          // W = H, odd, so the hexagon is regular
    int gridWidth;     // even, so that half pitches stay whole pixels
    int gridHeight;
    int cellWidth;   // picture width = grid width
    int cellHeight;  // picture height; its sloping edges are cellHeight - gridHeight high
    int islandsEx, landmassEx;
    int islandsDx, landmassDx, skipsDx;
    int islandsFx, skipsFx;

    int Left() const { return 400 - size * gridWidth / 2; }
    int Top() const { return 300 - ((size - 1) * gridHeight + cellHeight) / 2; }
    int Slant() const { return cellHeight - gridHeight; }
    int Cells() const {
        int m = size / 2;
        return 3 * m * m + 3 * m + 1;
    }
};

inline constexpr LevelGeometry kLevels[rules::kLevelCount] = {
    {"novice", 11, 44, 38, 44, 50, 2, 10, 2, 6, 4, 2, 4},
    {"expert", 15, 34, 29, 34, 39, 3, 12, 3, 8, 3, 3, 3},
    {"master", 19, 28, 24, 28, 32, 4, 14, 4, 10, 2, 4, 2},
};

// Every section uses one colour per colour button.
inline constexpr int kColours = rules::kButtonPictures;

}  // namespace assetgen
