#include "rules/model/hex_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

namespace rules {
namespace {

std::set<int> NeighbourSet(const HexGeometry& g, int col, int row) {
    std::set<int> out;
    for (int n : g.Neighbours(g.ColRowToIndex(col, row)))
        if (n >= 0) out.insert(n);
    return out;
}

TEST(HexGeometry, FiveByFiveShapeAndZones) {
    HexGeometry g(5, 5, 0, 0, 20, 17, 20, 23);
    int rowLength[5] = {};
    for (int i = 0; i < g.size(); ++i) {
        int c = 0, r = 0;
        if (g.IndexToColRow(i, &c, &r)) ++rowLength[r];
    }
    EXPECT_EQ(std::vector<int>(rowLength, rowLength + 5), (std::vector<int>{3, 4, 5, 4, 3}));
    EXPECT_EQ(g.CellCount(), 19);
    EXPECT_EQ(g.ZoneCell(0), 10);
    EXPECT_EQ(g.ZoneCell(1), 14);
    EXPECT_EQ(g.ColRowToIndex(4, 0), -1);
    EXPECT_EQ(g.ColRowToIndex(-1, 2), -1);
    EXPECT_EQ(g.ColRowToIndex(0, 5), -1);
    int c = 0, r = 0;
    EXPECT_FALSE(g.IndexToColRow(25, &c, &r));
    EXPECT_FALSE(g.IndexToColRow(-1, &c, &r));
    // Each row is shifted right by half a pitch per row away from the middle.
    EXPECT_DOUBLE_EQ(g.CellX(0, 0), 20.0);
    EXPECT_DOUBLE_EQ(g.CellX(1, 2), 20.0);
    EXPECT_DOUBLE_EQ(g.CellY(0, 3), 51.0);
}

TEST(HexGeometry, NeighbourSets) {
    HexGeometry g(5, 5, 0, 0, 20, 17, 20, 23);
    // Middle row: above and below are (c-1, mid+-1) and (c, mid+-1).
    EXPECT_EQ(NeighbourSet(g, 2, 2), (std::set<int>{11, 13, g.ColRowToIndex(1, 1), g.ColRowToIndex(2, 1),
                                                    g.ColRowToIndex(1, 3), g.ColRowToIndex(2, 3)}));
    // Upper half: below are (c, r+1) and (c+1, r+1).
    EXPECT_EQ(NeighbourSet(g, 1, 1), (std::set<int>{5, 7, 0, 1, 11, 12}));
    // Lower half mirrors it.
    EXPECT_EQ(NeighbourSet(g, 1, 3), (std::set<int>{15, 17, 20, 21, 11, 12}));
    // The order every flood visits them in, missing positions kept as -1.
    struct Case {
        const char* what;
        int col, row;
        std::array<int, 6> order;
    } cases[] = {
        {"middle row", 2, 2, {11, 13, 7, 17, 16, 6}},
        {"middle row, left edge", 0, 2, {-1, 11, 5, 15, -1, -1}},
        {"upper half", 1, 1, {5, 7, 1, 11, 12, 0}},
        {"lower half", 1, 3, {15, 17, 11, 21, 20, 12}},
    };
    for (const Case& c : cases) EXPECT_EQ(g.Neighbours(g.ColRowToIndex(c.col, c.row)), c.order) << c.what;
    // Neighbourhood is symmetric everywhere.
    for (int i = 0; i < g.size(); ++i) {
        if (!g.InHexagon(i)) continue;
        for (int n : g.Neighbours(i)) {
            if (n < 0) continue;
            const auto& back = g.Neighbours(n);
            EXPECT_NE(std::find(back.begin(), back.end(), i), back.end()) << i << " " << n;
        }
    }
}

TEST(HexGeometry, EvenHeightIsLopsided) {
    HexGeometry g(6, 4, 0, 0, 20, 17, 20, 23);
    int rowLength[4] = {};
    for (int i = 0; i < g.size(); ++i) {
        int c = 0, r = 0;
        if (g.IndexToColRow(i, &c, &r)) ++rowLength[r];
    }
    EXPECT_EQ(std::vector<int>(rowLength, rowLength + 4), (std::vector<int>{4, 5, 6, 5}));
}

TEST(HexGeometry, HitTestRadiusAndOverlap) {
    // Cells 20 wide with a pitch of 10 overlap; the radius is 10.
    HexGeometry g(5, 5, 0, 0, 10, 17, 20, 20);
    // Centre of cell 10 (0, mid) is (10, 44).
    EXPECT_EQ(g.CellAtPoint(10, 44), 10);
    EXPECT_EQ(g.CellAtPoint(0, 44), 10);  // exactly the radius away
    // (20, 44) is 10 from cell 10 and 0 from cell 11: the lower index wins.
    EXPECT_EQ(g.CellAtPoint(20, 44), 10);
    EXPECT_EQ(g.CellAtPoint(500, 500), -1);
    EXPECT_EQ(g.CellAtPoint(-11, 44), -1);
}

}  // namespace
}  // namespace rules
