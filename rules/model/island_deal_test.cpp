// The island deals of the three island kinds against a plain reading of the deal written out here: the same
// random sequence must give the same seeds, the same islands and leave the sequence at the same place.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "rules/model/board_config_testing.h"
#include "rules/model/board_model.h"
#include "rules/model/changing_island_board.h"
#include "rules/model/fixed_island_board.h"

namespace rules {
namespace {

// A board as a plain array of colours (-1 where the hexagon has no cell), dealt and set up step by step.
class ReferenceDeal {
  public:
    ReferenceDeal(const BoardConfig& c, GameKind kind, RandomSource& random)
        : c_(c), kind_(kind), random_(random), mid_(c.height / 2), size_(c.width * c.height) {
        const int deals = kind == GameKind::ChangingIslands ? 1 : kMaxIslandDeals;
        for (int deal = 0; deal < deals; ++deal) {
            Deal();
            DrawSeeds();
            if (kind == GameKind::ChangingIslands || SetUpWalls()) return;
        }
        ADD_FAILURE() << "the reference found no deal";
    }

    std::vector<int> colour;
    std::vector<int> seeds;

  private:
    int Rand(int n) { return random_.Next() % n; }
    bool InHexagon(int col, int row) const {
        return row >= 0 && row < c_.height && col >= 0 && col < c_.width - std::abs(mid_ - row);
    }
    int Index(int col, int row) const { return InHexagon(col, row) ? col + row * c_.width : -1; }
    int Zone(int player) const { return player == 0 ? mid_ * c_.width : (mid_ + 1) * c_.width - 1; }
    bool Free(int k) const { return colour[Zone(0)] != k && colour[Zone(1)] != k; }
    std::array<int, 6> Neighbours(int i) const {
        const int col = i % c_.width, row = i / c_.width;
        const int below = row < mid_ ? 1 : -1, above = row > mid_ ? 1 : -1;
        return {Index(col - 1, row), Index(col + 1, row),         Index(col, row - 1),
                Index(col, row + 1), Index(col + below, row + 1), Index(col + above, row - 1)};
    }
    // The connected run of equal values from s, breadth first.
    std::vector<int> Region(const std::vector<int>& a, int s) const {
        std::vector<int> walk{s};
        std::vector<bool> seen(a.size(), false);
        seen[s] = true;
        for (size_t pos = 0; pos < walk.size(); ++pos)
            for (int n : Neighbours(walk[pos]))
                if (n >= 0 && !seen[n] && a[n] == a[s]) seen[n] = true, walk.push_back(n);
        return walk;
    }
    void Recolour(int s, int k) {
        for (int i : Region(colour, s)) colour[i] = k;
    }
    // Sets the region of s to -1 and gives its size; 0 when s is already -1.
    int Count(std::vector<int>& a, int s) const {
        if (a[s] == -1) return 0;
        const std::vector<int> region = Region(a, s);
        for (int i : region) a[i] = -1;
        return static_cast<int>(region.size());
    }

    void Deal() {
        colour.assign(size_, -1);
        for (int i = 0; i < size_; ++i)
            if (InHexagon(i % c_.width, i / c_.width)) colour[i] = Rand(c_.colors);
    }
    // Any index of the grid, kept when it is a cell of a free colour near enough to the centre.
    void DrawSeeds() {
        seeds.clear();
        const double radius = c_.gridWidth * std::min(c_.width, c_.height) *
                              (kind_ == GameKind::GrowingIslands ? 1.0 / 3.0 : 0.25);
        const int centre = mid_ * c_.width + c_.width / 2;
        while (static_cast<int>(seeds.size()) < c_.islands) {
            const int s = Rand(size_);
            if (colour[s] < 0) continue;
            if (std::hypot(X(s) - X(centre), Y(s) - Y(centre)) >= radius) continue;
            if (Free(colour[s])) seeds.push_back(s);
        }
    }
    double X(int i) const {
        const int col = i % c_.width, row = i / c_.width;
        return c_.left + std::abs(mid_ - row) * c_.gridWidth * 0.5 + col * c_.gridWidth;
    }
    double Y(int i) const { return c_.top + (i / c_.width) * c_.gridHeight; }

    // Growth to the landmass, seed regions to island, cut-off pockets to island. False for a deal that leaves
    // no game: an island over a start cell, start cells in one region, or nothing left to play.
    bool SetUpWalls() {
        const int island = c_.colors;
        int cells = 0;
        for (int v : colour) cells += v >= 0;
        const int target = static_cast<int>(cells * c_.landmass * 0.01);
        for (int round = 0; target > 0; ++round) {
            if (round == 2000) return false;
            for (int s : seeds) Recolour(s, Rand(c_.colors));
            std::vector<int> a = colour;
            int sum = 0;
            for (int s : seeds) sum += Count(a, s);
            if (sum >= target) break;
        }
        for (int s : seeds) Recolour(s, island);
        if (colour[Zone(0)] == island || colour[Zone(1)] == island) return false;
        std::vector<int> joined = colour;
        Count(joined, Zone(0));
        if (joined[Zone(1)] == -1) return false;
        FillPockets(island);
        std::vector<int> a = colour;
        int playable = 0;
        for (int v : colour) playable += v >= 0 && v != island;
        const int covered = Count(a, Zone(0));
        return covered + Count(a, Zone(1)) != playable;
    }
    // Every group of non-island cells outside both territories that no cell of player 1's touches.
    void FillPockets(int island) {
        std::vector<int> a = colour;
        for (int& v : a)
            if (v == island) v = -1;
        std::vector<int> b = a;
        Count(a, Zone(0));
        for (int i : Region(b, Zone(0))) b[i] = island;
        Count(b, Zone(1));
        for (int i = 0; i < size_; ++i)
            if (a[i] != -1 && b[i] == -1) a[i] = -2;
        for (int i = 0; i < size_; ++i)
            if (a[i] != -1 && a[i] != -2 && !Mark(a, i, -3)) Mark(a, i, -2);
        for (int i = 0; i < size_; ++i)
            if (a[i] == -3) colour[i] = island;
    }
    bool Mark(std::vector<int>& a, int s, int m) const {
        bool alone = true;
        a[s] = m;
        std::vector<int> walk{s};
        for (size_t pos = 0; pos < walk.size(); ++pos)
            for (int n : Neighbours(walk[pos])) {
                if (n < 0 || a[n] == -1 || a[n] == m) continue;
                if (a[n] == -2) {
                    alone = false;
                    continue;
                }
                a[n] = m;
                walk.push_back(n);
            }
        return alone;
    }

    const BoardConfig& c_;
    GameKind kind_;
    RandomSource& random_;
    int mid_, size_;
};

const std::vector<int>& SeedsOf(const BoardModel& board) {
    return board.kind() == GameKind::ChangingIslands ? static_cast<const ChangingIslandBoard&>(board).seeds()
                                                     : static_cast<const FixedIslandBoard&>(board).seeds();
}

TEST(IslandDeals, MatchAPlainReadingOfTheDealOnTheSameSequence) {
    for (GameKind kind : {GameKind::FixedIslands, GameKind::GrowingIslands, GameKind::ChangingIslands}) {
        for (int level = 0; level < 3; ++level) {
            const BoardConfig config = testing::LevelConfig(level, kind);
            for (uint32_t seed = 1; seed <= 16; ++seed) {
                SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(kind) << ", level " << level
                                                  << ", seed " << seed);
                LcgRandomSource dealt(seed), read(seed);
                const std::unique_ptr<BoardModel> board = MakeBoardModel(kind, config, dealt);
                ASSERT_EQ(board->setupError(), "");
                const ReferenceDeal reference(config, kind, read);
                ASSERT_EQ(SeedsOf(*board), reference.seeds);
                for (int i = 0; i < board->geometry().size(); ++i)
                    ASSERT_EQ(board->ColorAt(i), reference.colour[static_cast<size_t>(i)]) << "cell " << i;
                EXPECT_EQ(dealt.Next(), read.Next()) << "the deal took another number of draws";
            }
        }
    }
}

}  // namespace
}  // namespace rules
