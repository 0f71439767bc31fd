#include "rules/model/board_array.h"

#include <gtest/gtest.h>

namespace rules {
namespace {

// W = H = 5, zones at 10 and 14. Rows: r0 0 1 2, r1 5 6 7 8, r2 10..14, r3 15..18, r4 20 21 22.
BoardArray Array5(const std::vector<std::vector<int>>& rows) {
    BoardArray a(25, -1);
    for (int r = 0; r < 5; ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) a[c + r * 5] = rows[r][c];
    return a;
}

const HexGeometry& G5() {
    static HexGeometry g(5, 5, 0, 0, 20, 17, 20, 23);
    return g;
}

TEST(BoardArray, CountRecolorMark) {
    BoardArray a = Array5({{1, 1, 2}, {1, 2, 2, 2}, {1, 3, 3, 3, 3}, {0, 0, 0, 0}, {0, 0, 0}});
    BoardArray b = a;
    EXPECT_EQ(CountRegion(G5(), b, 0), 4);  // 0, 1, 5, 10
    EXPECT_EQ(b[10], -1);
    EXPECT_EQ(CountRegion(G5(), b, 0), 0);
    RecolorRegionInArray(G5(), a, 10, 2);
    EXPECT_EQ(CountRegion(G5(), a, 10), 8);  // joined the 2-region
    BoardArray m = Array5({{1, 1, 2}, {-2, 2, 2, 2}, {1, 3, 3, 3, 3}, {0, 0, 0, 0}, {0, 0, 0}});
    EXPECT_FALSE(MarkRegion(G5(), m, 0, -3));  // touches the -2 at 5
    EXPECT_EQ(m[22], -3);                      // flooded through every colour
    EXPECT_EQ(m[5], -2);
}

TEST(BoardArray, CaptureMixedPocketTouchingOnlyTheMover) {
    // Player 0 has played 2: its territory is {10, 5, 6, 7, 2}.
    BoardArray a = Array5({{3, 4, 2}, {2, 2, 2, 5}, {2, 5, 4, 3, 1}, {3, 4, 5, 3}, {4, 5, 4}});
    BoardArray marked = CapturePass(G5(), a, 10, 14, 2);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(marked[i] == kCaptured, i == 0 || i == 1) << i;
}

TEST(BoardArray, OneCellOfContactSaves) {
    BoardArray a = Array5({{3, 4, 3}, {2, 2, 2, 1}, {2, 5, 4, 3, 1}, {3, 4, 5, 3}, {4, 5, 4}});
    BoardArray marked = CapturePass(G5(), a, 10, 14, 2);
    for (int i = 0; i < 25; ++i) EXPECT_NE(marked[i], kCaptured) << i;
}

TEST(BoardArray, IslandWallsSeparateGroups) {
    // 6 is the island colour. The group {0, 1} is walled off from player 1 by islands at 2 and 7.
    BoardArray a = Array5({{3, 4, 6}, {2, 2, 6, 5}, {2, 5, 4, 3, 1}, {3, 4, 5, 3}, {4, 5, 4}});
    BoardArray walled = CapturePass(G5(), WithWalls(a, 6), 10, 14, 2);
    EXPECT_EQ(walled[0], kCaptured);
    EXPECT_EQ(walled[1], kCaptured);
    EXPECT_EQ(walled[2], kNoCell);  // islands are never captured
    // Without walls the islands join the open group and nothing is captured.
    BoardArray open = CapturePass(G5(), a, 10, 14, 2);
    EXPECT_NE(open[0], kCaptured);
}

TEST(BoardArray, CutOffPassFindsGroupsTouchingNeitherTerritory) {
    // Islands (-1 after walls) ring cell 12.
    BoardArray a = Array5({{0, 0, 0}, {0, 6, 6, 0}, {1, 6, 4, 6, 2}, {0, 6, 6, 0}, {0, 0, 0}});
    BoardArray marked = CutOffPass(G5(), WithWalls(a, 6), 10, 14);
    EXPECT_EQ(marked[12], kCaptured);
    EXPECT_NE(marked[0], kCaptured);
}

}  // namespace
}  // namespace rules
