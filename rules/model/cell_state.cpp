/*
 * Runs one cell's colour flip as plain data. StartChange sets the colour at once and queues a
 * fresh clone. Each Tick adds time, and AdvanceChange turns elapsed / kPeriod into a frame. It
 * swaps the queued clone in at the middle frame and ends the flip, clearing the mark, after the
 * last frame. ChangeNow swaps the clone at once without stopping a flip.
 */
#include "rules/model/cell_state.h"

namespace rules {
namespace {
int FramesOf(const PictureFrames& frames, int picture) {
    // A picture outside 0..kCellPictures-1 counts as 0 frames, so a flip on it ends at its first
    // advance.
    return picture >= 0 && picture < kCellPictures ? frames[picture] : 0;
}
}  // namespace

void CellState::StartChange(int p, int c) {
    pendingPicture = p;
    pendingClip = ++clonesMade;
    colour = c;
    changing = true;
    elapsed = 0;
}

void CellState::ChangeNow(int p, int c) {
    pendingPicture = p;
    pendingClip = ++clonesMade;
    // The clone keeps its own frame, which is frame 0 for a fresh copy of a resting template.
    picture = pendingPicture;
    currentClip = pendingClip;
    frame = 0;
    pendingPicture = -1;
    pendingClip = 0;
    colour = c;
}

void CellState::Tick(int ms, const PictureFrames& frames) {
    if (changing)
        elapsed += ms;
    else
        elapsed = 0;
    if (changing) AdvanceChange(frames);
}

void CellState::SwapInNextClip(int pendingFrameWanted, const PictureFrames& frames) {
    picture = pendingPicture;
    currentClip = pendingClip;
    frame = ClampFrame(pendingFrameWanted, FramesOf(frames, picture));
    pendingPicture = -1;
    pendingClip = 0;
}

void CellState::AdvanceChange(const PictureFrames& frames) {
    const int f = elapsed / kPeriod;
    const int n = FramesOf(frames, picture);
    if (f < n) {
        // With 8 frames and 30 ms ticks, f = 4 swaps the new picture in at frame 4, and f = 8 ends
        // on frame 0.
        if (f == n / 2 && pendingPicture >= 0) SwapInNextClip(f, frames);
        if (frame != f) frame = ClampFrame(f, FramesOf(frames, picture));
        return;
    }
    if (pendingPicture >= 0) SwapInNextClip(n - 1, frames);
    frame = 0;
    changing = false;
    mark = false;
}

}  // namespace rules
