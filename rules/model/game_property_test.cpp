// Whole computer-against-computer games on random deals of every kind and level, logic only.
#include <gtest/gtest.h>

#include "rules/model/board_config_testing.h"
#include "rules/model/board_model.h"

namespace rules {
namespace {

// Listener that checks each finished move: no cell is left marked, neither territory shrinks, and
// a capture pass run again from the mover's cell finds nothing left to take. Failures are
// collected as text instead of failing at once, so the game still runs to its end.
struct MoveChecker : BoardListener {
    BoardModel* board = nullptr;
    // The test sets these to the deal's territory sizes before listening; left at zero, the first
    // move's shrink check could never fail.
    int lastTerritory[2] = {0, 0};
    int movesChecked = 0;
    std::vector<std::string> failures;

    void OnMoveEnded(int mover) override {
        ++movesChecked;
        const HexGeometry& g = board->geometry();
        for (const CellState& c : board->cells())
            if (c.mark) failures.push_back("a cell stayed marked after a move");
        for (int p = 0; p < 2; ++p) {
            const int t = board->TerritorySize(p);
            if (t < lastTerritory[p]) failures.push_back("a territory shrank");
            lastTerritory[p] = t;
        }
        // Every non-territory group touches the opponent's territory: the capture pass finds nothing more.
        BoardArray a = board->MakeArray();
        // On the two island kinds the array goes through WithWalls with the island colour before
        // the pass, as the boards treat islands as walls.
        if (board->kind() == GameKind::FixedIslands || board->kind() == GameKind::GrowingIslands)
            a = WithWalls(a, board->islandColor());
        const int moverCell = g.ZoneCell(mover);
        // The pass runs from the mover's cell against the opponent's start cell with the mover's
        // colour; any cell it marks kCaptured is a group the move should already have taken.
        const BoardArray marked = CapturePass(g, a, moverCell, g.ZoneCell(1 - mover), a[moverCell]);
        for (int v : marked)
            if (v == kCaptured) {
                failures.push_back("a group was left that touches only the mover");
                break;
            }
    }
};

TEST(GameProperty, ComputerGamesEndAndKeepTheInvariants) {
    int games = 0, totalMoves = 0;
    // Four kinds cast from 0 to 3, three levels and 25 seeds give 300 games. Kind and level are
    // folded into each seed, so no two combinations share a deal: seed 1, kind 0, level 0 gives
    // 7919.
    for (int k = 0; k < 4; ++k) {
        for (int level = 0; level < 3; ++level) {
            for (uint32_t seed = 1; seed <= 25; ++seed) {
                LcgRandomSource random(seed * 7919 + k * 31 + level);
                auto board = MakeBoardModel(static_cast<GameKind>(k),
                                            testing::LevelConfig(level, GameKind(k)), random);
                ASSERT_EQ(board->setupError(), "");
                MoveChecker checker;
                checker.board = board.get();
                checker.lastTerritory[0] = board->TerritorySize(0);
                checker.lastTerritory[1] = board->TerritorySize(1);
                board->SetListener(&checker);
                board->SetComputer(0, true);
                board->SetComputer(1, true);
                board->SetWaveSpeed(60);
                const int n = board->geometry().CellCount();
                // Two bounds stop a game that never ends: 200 ticks per allowed move, and more
                // than ten moves per cell. For 91 cells that is 182000 ticks or 910 moves; the
                // game then fails the next expectation instead of hanging the run.
                const int tickBound = 10 * n * 200;
                int t = 0;
                while (!board->IsGameOver() && t < tickBound && board->moves() <= 10 * n) {
                    board->Tick();
                    ++t;
                }
                EXPECT_TRUE(board->IsGameOver())
                    << "kind " << k << " level " << level << " seed " << seed << " moves " << board->moves();
                // gtest streams the message only when the expectation fails, so failures[0] is
                // read only when the list is not empty.
                EXPECT_TRUE(checker.failures.empty())
                    << "kind " << k << " level " << level << " seed " << seed << ": " << checker.failures[0];
                for (const CellState& c : board->cells()) EXPECT_FALSE(c.mark);
                ++games;
                totalMoves += board->moves();
            }
        }
    }
    RecordProperty("games", games);
    RecordProperty("moves", totalMoves);
    std::printf("%d games, %d moves\n", games, totalMoves);
}

// Islands and the pockets they cut off may fill a board up to the start cells; such a deal is dealt again,
// never handed out as a game that is over before its first move.
TEST(GameProperty, EveryDealLeavesAMoveToPlay) {
    // 1500 plain seeds for each of the twelve kind and level pairs gives 18000 deals.
    constexpr uint32_t kDeals = 1500;
    for (int k = 0; k < 4; ++k)
        for (int level = 0; level < 3; ++level)
            for (uint32_t seed = 1; seed <= kDeals; ++seed) {
                LcgRandomSource random(seed);
                auto board = MakeBoardModel(static_cast<GameKind>(k),
                                            testing::LevelConfig(level, GameKind(k)), random);
                ASSERT_EQ(board->setupError(), "");
                ASSERT_FALSE(board->IsGameOver()) << "kind " << k << " level " << level << " seed " << seed;
                // More than two playable cells means at least one cell beyond the two start cells.
                ASSERT_GT(board->playableTotal(), 2);
            }
}

}  // namespace
}  // namespace rules
