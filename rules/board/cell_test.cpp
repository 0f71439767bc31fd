/*
 * Drives a real rules::CellState through StartChange, ChangeNow and Tick, mirrors each step into a
 * CCell on a windowless screen, and compares what ShownBy reads from the cell's clip. Make builds
 * pictures 0 and 1 and a cell at (100, 50) at depth -10; Tick advances the state one period and
 * mirrors it.
 */
#include "rules/board/cell.h"

#include <gtest/gtest.h>

#include "engine/clip/clip_testing.h"
#include "rules/board/honey_comb_testing.h"

namespace {

using boardtest::Shown;
using boardtest::ShownBy;

std::unique_ptr<OClip> Picture(int p, int frames, int w = 20, int h = 23) {
    auto c = std::make_unique<OClip>();
    OClip* anim = c->AddAnimation();
    // Frame f of picture p is a solid w x h block of CellColour(p, f).
    for (int f = 0; f < frames; ++f) anim->AddFrame(cliptest::Solid(w, h, boardtest::CellColour(p, f)));
    return c;
}

class CellTest : public ::testing::Test {
  protected:
    // Pictures 0 and 1 with these frame counts (and widths).
    void Make(int n0, int n1, int w1 = 20) {
        owned.clear();
        owned.push_back(Picture(0, n0));
        owned.push_back(Picture(1, n1, w1));
        pictures = {owned[0].get(), owned[1].get()};
        frames.fill(0);
        frames[0] = n0;
        frames[1] = n1;
        state = rules::CellState{};
        // The current clone needs a nonzero id, because CCell treats id 0 as no clone; it is taken
        // from the state's clone counter.
        state.currentClip = ++state.clonesMade;
        cell = std::make_unique<CCell>(state, pictures, &screen, 100, 50, -10);
    }
    void Tick() {
        state.Tick(rules::CellState::kPeriod, frames);
        cell->Mirror(state, pictures);
    }
    Shown Now() const { return ShownBy(cell->currentClip()); }

    OEngine screen{nullptr, 0, 0, 800, 600};
    std::vector<std::unique_ptr<OClip>> owned;
    std::vector<OClip*> pictures;
    rules::PictureFrames frames{};
    rules::CellState state;
    std::unique_ptr<CCell> cell;
};

TEST_F(CellTest, FlipShowsHalfOfEachPictureAndRestsOnFrameZero) {
    struct Case {
        int n;
        std::vector<Shown> perTick;
    };
    // For 8 frames the old picture runs frames 1 to 3, picture 1 takes over on frame 4 and runs to
    // 7, then rests on frame 0; with 1 or 2 frames picture 1 shows from the first tick.
    const Case cases[] = {
        {8, {{0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 0}}},
        {1, {{1, 0}}},
        {2, {{1, 1}, {1, 0}}},
    };
    for (const Case& c : cases) {
        Make(c.n, c.n);
        // Before the flip the cell has exactly one clip on the screen.
        ASSERT_EQ(screen.Clips().size(), 1u);
        state.mark = true;
        // Mirroring the start updates the colour and builds the pending clone; the shown clip
        // stays on picture 0 frame 0 until the first tick.
        state.StartChange(1, 5);
        cell->Mirror(state, pictures);
        EXPECT_EQ(cell->colour(), 5) << "the colour changes when the flip starts";
        EXPECT_EQ(Now(), (Shown{0, 0}));
        ASSERT_NE(cell->pendingClip(), nullptr);
        for (size_t t = 0; t < c.perTick.size(); ++t) {
            Tick();
            EXPECT_EQ(Now(), c.perTick[t]) << "n=" << c.n << " tick " << t + 1;
        }
        EXPECT_TRUE(cell->currentClip()->stopped) << c.n;
        EXPECT_FALSE(cell->mark()) << c.n;
        EXPECT_FALSE(cell->changing()) << c.n;
        EXPECT_EQ(cell->pendingClip(), nullptr);
        EXPECT_EQ(screen.Clips().size(), 1u) << "the old clip left the screen";
        EXPECT_EQ(screen.Clips()[0].get(), cell->currentClip());
    }
}

TEST_F(CellTest, NewPictureIsCentredOnTheOldOne) {
    // Picture 1 is 16 wide against 20: (20 - 16) * 0.5 = 2 moves x from 100 to 102, while equal
    // heights leave y at 50.
    Make(2, 2, 16);
    state.StartChange(1, 1);
    cell->Mirror(state, pictures);
    Tick();
    EXPECT_EQ(Now().picture, 1);
    EXPECT_DOUBLE_EQ(cell->currentClip()->x, 102.0);
    EXPECT_DOUBLE_EQ(cell->currentClip()->y, 50.0);
    EXPECT_DOUBLE_EQ(cell->currentClip()->z, -10.0);
}

TEST_F(CellTest, SecondStartChangeReplacesThePendingPictureAndRestarts) {
    Make(8, 8);
    state.StartChange(1, 1);
    cell->Mirror(state, pictures);
    Tick();
    Tick();
    const OClip* first = cell->pendingClip();
    // A second start after two ticks brings a new pending id, so the cell clones again; the flip
    // restarts and one tick later picture 0 shows frame 1.
    state.StartChange(0, 3);
    cell->Mirror(state, pictures);
    EXPECT_NE(cell->pendingClip(), first);
    EXPECT_EQ(cell->colour(), 3);
    Tick();
    EXPECT_EQ(Now(), (Shown{0, 1})) << "elapsed restarted";
}

TEST_F(CellTest, ChangeNowDuringAFlipSwapsAtOnceAndTheFlipRunsOn) {
    Make(8, 8);
    state.mark = true;
    state.StartChange(1, 1);
    cell->Mirror(state, pictures);
    Tick();
    Tick();
    // ChangeNow swaps the clip at once and the pending clone is dropped, yet the state stays
    // changing and six more ticks end on frame 0, stopped.
    state.ChangeNow(1, 2);
    cell->Mirror(state, pictures);
    EXPECT_EQ(Now().picture, 1);
    EXPECT_EQ(cell->pendingClip(), nullptr);
    EXPECT_TRUE(cell->changing());
    for (int t = 0; t < 6; ++t) Tick();
    EXPECT_EQ(Now(), (Shown{1, 0}));
    EXPECT_TRUE(cell->currentClip()->stopped);
    EXPECT_FALSE(cell->mark());
    EXPECT_EQ(screen.Clips().size(), 1u);
}

TEST_F(CellTest, IdleTickKeepsTheMark) {
    Make(8, 8);
    state.mark = true;
    Tick();
    EXPECT_TRUE(cell->mark());
    EXPECT_EQ(Now(), (Shown{0, 0}));
}

TEST_F(CellTest, MissingPicturesLeaveTheCellWithoutAClip) {
    Make(8, 8);
    std::vector<OClip*> none;
    frames.fill(0);
    state.StartChange(1, 4);
    // With no pictures every clone is empty; the cell is expected to end without a clip and the
    // screen empty, while colour and flags still follow the state.
    cell->Mirror(state, none);
    Tick();
    EXPECT_EQ(cell->currentClip(), nullptr);
    EXPECT_EQ(cell->colour(), 4);
    EXPECT_FALSE(cell->changing());
    EXPECT_TRUE(screen.Clips().empty());
    // A picture that exists again is shown at the cell's place.
    state.ChangeNow(0, 0);
    // With current_ null, the swap falls back to the home position, so x is 100.
    cell->Mirror(state, pictures);
    ASSERT_NE(cell->currentClip(), nullptr);
    EXPECT_DOUBLE_EQ(cell->currentClip()->x, 100.0);
}

}  // namespace
