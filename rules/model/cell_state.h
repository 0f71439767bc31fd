#pragma once
#include <array>
#include <cstdint>

#include "rules/model/board_config.h"

namespace rules {

// Frame count of the current animation of each cell picture of a level.
using PictureFrames = std::array<int, kCellPictures>;

// One cell's colour and flip, as plain data. The cell's clip layer mirrors it: currentClip/pendingClip name
// the clones (a new id for every clone made), picture/pendingPicture the template they were cloned from, and
// frame the frame the flip selected on the current clip.
struct CellState {
    static constexpr int kPeriod = 30;  // ms of cell time per frame

    int colour = 0;
    bool mark = false;
    bool changing = false;
    int elapsed = 0;
    int picture = 0;
    int pendingPicture = -1;  // -1: no pending clip
    int frame = 0;
    uint32_t currentClip = 0;
    uint32_t pendingClip = 0;
    uint32_t clonesMade = 0;

    // A flip to picture p: the colour changes now, the picture at the middle frame.
    void StartChange(int p, int c);
    // Picture and colour change at once; a running flip keeps running on the new picture.
    void ChangeNow(int p, int c);
    // Advances a running flip by ms; an idle cell only resets its elapsed time.
    void Tick(int ms, const PictureFrames& frames);

  private:
    void AdvanceChange(const PictureFrames& frames);
    void SwapInNextClip(int pendingFrameWanted, const PictureFrames& frames);
};

// The frame a clip ends up on when asked for f: out-of-range frames fall back to 0.
inline int ClampFrame(int f, int count) {
    return f >= 0 && f < count ? f : 0;
}

}  // namespace rules
