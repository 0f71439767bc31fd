/*
 * Checks CellState's flip frame by frame: the picture and frame each 30 ms tick shows for several
 * frame counts, when the colour and mark change, and how a restart, ChangeNow, an idle cell and a
 * pending picture with fewer frames behave.
 */
#include "rules/model/cell_state.h"

#include <gtest/gtest.h>

namespace rules {
namespace {

PictureFrames Frames(int n) {
    PictureFrames f;
    f.fill(n);
    return f;
}

struct Shown {
    int picture;
    int frame;
};

// Starts a flip from picture 1 to picture 9 and records the picture and frame shown after each
// tick.
std::vector<Shown> RunFlip(int frames, int ticks) {
    CellState cell;
    cell.colour = 1;
    cell.picture = 1;
    cell.mark = true;
    cell.StartChange(9, 2);
    std::vector<Shown> out;
    for (int t = 0; t < ticks; ++t) {
        cell.Tick(30, Frames(frames));
        out.push_back({cell.picture, cell.frame});
    }
    return out;
}

TEST(CellState, FlipFrameSequences) {
    struct Case {
        int frames;
        std::vector<std::pair<int, int>> shown;  // picture, frame after each tick
    } cases[] = {
        {8, {{1, 1}, {1, 2}, {1, 3}, {9, 4}, {9, 5}, {9, 6}, {9, 7}, {9, 0}}},
        {1, {{9, 0}}},
        {2, {{9, 1}, {9, 0}}},
    };
    // With 1 frame the first tick already reaches f = 1, past the end, so the swap happens as the
    // flip ends; with 2 frames f = 1 is the middle frame and shows the new picture.
    for (const Case& c : cases) {
        auto shown = RunFlip(c.frames, static_cast<int>(c.shown.size()));
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].picture, c.shown[i].first) << c.frames << " frames, tick " << i + 1;
            EXPECT_EQ(shown[i].frame, c.shown[i].second) << c.frames << " frames, tick " << i + 1;
        }
    }
    CellState cell;
    cell.mark = true;
    cell.StartChange(9, 2);
    EXPECT_EQ(cell.colour, 2);  // the colour changes at once
    // Seven ticks reach 210 ms, frame 7 of 8, so the flip and its mark last until the eighth tick.
    for (int t = 0; t < 7; ++t) cell.Tick(30, Frames(8));
    EXPECT_TRUE(cell.changing);
    EXPECT_TRUE(cell.mark);
    cell.Tick(30, Frames(8));
    EXPECT_FALSE(cell.changing);
    EXPECT_FALSE(cell.mark);
    EXPECT_EQ(cell.pendingPicture, -1);
}

TEST(CellState, RestartAndChangeNowAndIdle) {
    CellState cell;
    cell.StartChange(8, 1);
    const uint32_t first = cell.pendingClip;
    cell.Tick(30, Frames(8));
    // A restart mid-flip takes a new clone id and sets elapsed back to 0.
    cell.StartChange(10, 3);
    EXPECT_NE(cell.pendingClip, first);
    EXPECT_EQ(cell.pendingPicture, 10);
    EXPECT_EQ(cell.colour, 3);
    EXPECT_EQ(cell.elapsed, 0);

    // ChangeNow mid-flip swaps the picture and leaves the flip running.
    cell.Tick(30, Frames(8));
    cell.ChangeNow(12, 5);
    EXPECT_EQ(cell.picture, 12);
    EXPECT_EQ(cell.pendingPicture, -1);
    EXPECT_TRUE(cell.changing);
    // ChangeNow keeps the 30 ms already elapsed, so these seven ticks reach 240 ms, f = 8, which
    // ends the flip.
    for (int t = 0; t < 7; ++t) cell.Tick(30, Frames(8));
    EXPECT_FALSE(cell.changing);
    EXPECT_EQ(cell.picture, 12);

    // An idle cell keeps the mark the rules gave it.
    CellState idle;
    idle.mark = true;
    idle.Tick(30, Frames(8));
    EXPECT_TRUE(idle.mark);
    EXPECT_EQ(idle.elapsed, 0);

    // Pictures of different frame counts: the old count drives, out-of-range frames fall back to 0.
    PictureFrames mixed = Frames(8);
    mixed[9] = 2;
    CellState m;
    m.StartChange(9, 2);
    // At f = 4, the middle of 8, picture 9 takes over with only 2 frames, so the wanted frame 4
    // falls back to 0.
    for (int t = 0; t < 4; ++t) m.Tick(30, mixed);
    EXPECT_EQ(m.picture, 9);
    EXPECT_EQ(m.frame, 0);
}

}  // namespace
}  // namespace rules
