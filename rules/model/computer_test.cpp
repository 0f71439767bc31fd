#include "rules/model/computer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <type_traits>

#include "rules/model/board_config_testing.h"
#include "rules/model/board_model.h"
#include "rules/model/board_testing.h"
#include "rules/model/computer_reference_testing.h"

namespace rules {
namespace {

using testing::ReferenceSearch;
using testing::SmallConfig;

// A copy would go on reading the weights of the original's cache.
static_assert(!std::is_copy_constructible_v<ComputerPlayer> && !std::is_copy_assignable_v<ComputerPlayer>);
static_assert(!std::is_move_constructible_v<ComputerPlayer> && !std::is_move_assignable_v<ComputerPlayer>);

TEST(Computer, PhaseTable) {
    const Thresholds t = Thresholds::For(91);
    EXPECT_EQ(t.t1, 20);
    EXPECT_EQ(t.t2, 14);
    EXPECT_EQ(t.t3, 23);
    EXPECT_EQ(t.t4, 25);
    EXPECT_EQ(t.t5, 43);
    struct Case {
        int opp, own, depth;
        Evaluation eval;
    } cases[] = {{19, 13, 4, Evaluation::Spread}, {19, 14, 3, Evaluation::Spread},
                 {22, 20, 3, Evaluation::Spread}, {22, 21, 2, Evaluation::Reach},
                 {23, 5, 2, Evaluation::Reach},   {5, 25, 2, Evaluation::Reach}};
    for (const Case& c : cases) {
        SearchPhase p = ChoosePhase(t, c.opp, c.own);
        EXPECT_EQ(p.depth, c.depth) << c.opp << "," << c.own;
        EXPECT_EQ(p.eval, c.eval) << c.opp << "," << c.own;
    }
}

TEST(Computer, WeightTable) {
    HexGeometry g(9, 9, 0, 0, 20, 17, 20, 23);
    const int mid = 4;
    struct Case {
        int sc, sr, nc, nr, spread, reach;
    } cases[] = {
        {0, mid, 1, mid, 8, 20},
        {0, mid, 0, mid - 1, 0, 13},
        {2, mid, 1, mid - 2, -8, 6},
        {0, mid, 3, mid, 216, 60},
    };
    for (const Case& c : cases) {
        const int s = g.ColRowToIndex(c.sc, c.sr), n = g.ColRowToIndex(c.nc, c.nr);
        EXPECT_EQ(SpreadWeight(g, n, s), c.spread) << n;
        EXPECT_EQ(ReachWeight(g, n, s), c.reach) << n;
    }
    HexGeometry odd(9, 9, 0, 0, 21, 17, 21, 23);
    EXPECT_EQ(SpreadWeight(odd, odd.ColRowToIndex(0, mid - 1), odd.ColRowToIndex(0, mid)), -1);
}

TEST(Computer, MatchesAPlainTranscriptionOnRandomBoards) {
    int compared = 0;
    for (int seed = 1; seed <= 60; ++seed) {
        LcgRandomSource random(seed);
        const int colours = 3 + seed % 4;
        const int side = 5 + 2 * (seed % 5);
        BoardModel board(SmallConfig(side, side, colours, seed % 3 == 0 ? 21 : 20), random);
        for (int player = 0; player < 2; ++player) {
            const HexGeometry& g = board.geometry();
            const BoardArray cells = board.MakeArray();
            ComputerPlayer computer;
            ComputerChoice choice = computer.Choose(g, cells, colours, player, board.thresholds());
            BoardArray p = cells;
            CountRegion(g, p, g.ZoneCell(1 - player));
            for (int depth = 1; depth <= 4; ++depth) {
                for (Evaluation eval : {Evaluation::Spread, Evaluation::Reach}) {
                    ReferenceSearch ref{g, colours, g.ZoneCell(player), eval};
                    computer.Prepare(g, colours, g.ZoneCell(player), eval);
                    for (int c = 0; c < colours; ++c) {
                        ASSERT_EQ(computer.Search(p, c, depth), ref.Search(p, c, depth))
                            << "seed " << seed << " depth " << depth << " colour " << c;
                        ++compared;
                    }
                }
            }
            // The choice: the first strictly best free colour, values from the reference.
            ReferenceSearch ref{g, colours, g.ZoneCell(player), choice.phase.eval};
            int expected = -1;
            int64_t best = 0;
            for (int c = 0; c < colours; ++c) {
                if (cells[g.ZoneCell(0)] == c || cells[g.ZoneCell(1)] == c) {
                    EXPECT_NE(choice.colour, c);
                    continue;
                }
                if (expected < 0) expected = c;
                const int64_t v = ref.Search(p, c, choice.phase.depth);
                EXPECT_EQ(choice.values[c], v);
                if (v > best) {
                    best = v;
                    expected = c;
                }
            }
            EXPECT_EQ(choice.colour, expected) << "seed " << seed;
        }
    }
    EXPECT_GT(compared, 1000);
}

// Every decision of self-play games on every side from 5 to 41 and the same positions with both start cells
// in one territory: the choice, the phase and every colour's value as the plain transcription gives them.
TEST(Computer, MatchesThePlainTranscriptionOverSelfPlay) {
    int positions = 0, joined = 0;
    // One player for all boards: its cached weights must follow the geometry.
    ComputerPlayer computer;
    for (int side = 5; side <= 41; ++side) {
        const int colours = 3 + side % 4;
        const BoardConfig config = SmallConfig(side, side, colours, side % 3 == 0 ? 21 : 20);
        const HexGeometry g(config.width, config.height, config.left, config.top, config.gridWidth,
                            config.gridHeight, config.cellWidth, config.cellHeight);
        // Smaller boards give short games: more of them.
        const int games = side < 12 ? 12 : side < 24 ? 6 : 3;
        for (int game = 0; game < games; ++game) {
            const std::vector<testing::Position> played =
                testing::SelfPlayPositions(config, static_cast<uint32_t>(1000 * side + game));
            for (size_t k = 0; k < played.size(); ++k) {
                std::vector<testing::Position> cases{played[k]};
                // The joined form of every other position keeps the run short.
                if (k % 2 == 0) cases.push_back(testing::JoinedStartCells(g, played[k]));
                for (size_t j = 0; j < cases.size(); ++j) {
                    const testing::Position& p = cases[j];
                    const ComputerChoice want =
                        testing::ReferenceChoose(g, p.cells, colours, p.player, p.thresholds);
                    const ComputerChoice got = computer.Choose(g, p.cells, colours, p.player, p.thresholds);
                    ASSERT_EQ(got.colour, want.colour)
                        << "side " << side << " game " << game << " move " << k << (j ? " joined" : "");
                    ASSERT_EQ(got.values, want.values)
                        << "side " << side << " game " << game << " move " << k;
                    ASSERT_EQ(got.value, want.value);
                    ASSERT_EQ(got.phase.depth, want.phase.depth);
                    ASSERT_EQ(got.phase.eval, want.phase.eval);
                    ++(j ? joined : positions);
                    // On the small boards, every depth and evaluation of the joined form as well.
                    if (j == 0 || side > 9) continue;
                    BoardArray walled = p.cells;
                    CountRegion(g, walled, g.ZoneCell(1 - p.player));
                    for (int depth = 1; depth <= 4; ++depth) {
                        for (Evaluation eval : {Evaluation::Spread, Evaluation::Reach}) {
                            ReferenceSearch ref{g, colours, g.ZoneCell(p.player), eval};
                            computer.Prepare(g, colours, g.ZoneCell(p.player), eval);
                            for (int c = 0; c < colours; ++c)
                                ASSERT_EQ(computer.Search(walled, c, depth), ref.Search(walled, c, depth))
                                    << "side " << side << " move " << k << " depth " << depth;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(positions, 3000);
    EXPECT_GT(joined, 1500);
}

// Both builders of the benchmark's constructed positions on square boards of the given sides, each position
// with its search and its plain transcription's choice and a trace of builder, side and seed.
template <typename Check>
void ForEachConstructed(std::initializer_list<int> sides, Check check) {
    using Build = testing::Position (*)(const HexGeometry&, int, uint32_t);
    const Build builds[] = {testing::ConstructedHardPosition, testing::ConstructedGrowingPosition};
    ComputerPlayer computer;
    for (size_t b = 0; b < std::size(builds); ++b) {
        for (int side : sides) {
            const BoardConfig config = SmallConfig(side, side);
            const HexGeometry g(config.width, config.height, config.left, config.top, config.gridWidth,
                                config.gridHeight, config.cellWidth, config.cellHeight);
            for (uint32_t seed = 1; seed <= (side < 41 ? 12u : 4u); ++seed) {
                const testing::Position p = builds[b](g, 6, seed);
                const ComputerChoice want = testing::ReferenceChoose(g, p.cells, 6, p.player, p.thresholds);
                const ComputerChoice got = computer.Choose(g, p.cells, 6, p.player, p.thresholds);
                check(g, p, got, want,
                      std::to_string(b) + " " + std::to_string(side) + " " + std::to_string(seed));
            }
        }
    }
}

// The benchmark's constructed worst cases, territories one cell under the depth-4 limit among one-cell
// regions: a thin tree, and a comb whose frontier grows with each move of the look-ahead.
TEST(Computer, MatchesThePlainTranscriptionOnConstructedHardPositions) {
    ForEachConstructed({11, 19, 41},
                       [](const HexGeometry&, const testing::Position&, const ComputerChoice& got,
                          const ComputerChoice& want, const std::string& trace) {
                           EXPECT_EQ(got.phase.depth, 4) << trace;
                           EXPECT_EQ(got.colour, want.colour) << trace;
                           EXPECT_EQ(got.values, want.values) << trace;
                       });
}

// Boards of fewer rows than the comb's tooth spacing, and too small for the whole comb: the start cells
// keep the two sides' colours and the search still agrees with the plain transcription.
TEST(Computer, ConstructedPositionsOnBoardsOfFewRows) {
    ForEachConstructed(
        {3, 5, 7}, [](const HexGeometry& g, const testing::Position& p, const ComputerChoice& got,
                      const ComputerChoice& want, const std::string& trace) {
            const int own = p.cells[g.ZoneCell(p.player)], opp = p.cells[g.ZoneCell(1 - p.player)];
            EXPECT_TRUE(own >= 0 && opp >= 0 && own != opp) << trace;
            EXPECT_EQ(got.colour, want.colour) << trace;
            EXPECT_EQ(got.values, want.values) << trace;
        });
}

std::vector<int> Field5(const std::vector<std::vector<int>>& rows) {
    std::vector<int> a(25, -1);
    for (int r = 0; r < 5; ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) a[c + r * 5] = rows[r][c];
    return a;
}

TEST(Computer, TiesGoToTheLowestColour) {
    LcgRandomSource random(7);
    BoardModel board(SmallConfig(5, 5, 4), random);
    // The upper half in 2, the lower half its mirror in 3: both colours are worth the same.
    testing::SetColours(board, Field5({{2, 2, 2}, {2, 2, 2, 2}, {0, 1, 0, 1, 1}, {3, 3, 3, 3}, {3, 3, 3}}));
    ComputerChoice even = board.ChooseComputerColor();
    EXPECT_EQ(even.values[2], even.values[3]);
    EXPECT_EQ(even.colour, 2);
    // One more colour-3 cell joined to the lower region, away from column 0, tips it.
    testing::SetColours(board, Field5({{2, 2, 2}, {2, 2, 2, 2}, {0, 1, 3, 1, 1}, {3, 3, 3, 3}, {3, 3, 3}}));
    ComputerChoice tipped = board.ChooseComputerColor();
    EXPECT_GT(tipped.values[3], tipped.values[2]);
    EXPECT_EQ(tipped.colour, 3);
}

TEST(Computer, NeverPlaysAHeldColourAndIsDeterministic) {
    for (int seed = 1; seed <= 20; ++seed) {
        LcgRandomSource random(seed);
        BoardModel board(SmallConfig(7, 7, 3), random);
        const int held0 = board.ColorAt(board.geometry().ZoneCell(0));
        const int held1 = board.ColorAt(board.geometry().ZoneCell(1));
        ComputerChoice a = board.ChooseComputerColor();
        EXPECT_NE(a.colour, held0);
        EXPECT_NE(a.colour, held1);
        EXPECT_TRUE(board.IsColorFree(a.colour));
        ComputerChoice b = board.ChooseComputerColor();
        EXPECT_EQ(a.colour, b.colour);
        EXPECT_EQ(a.values, b.values);
    }
}

TEST(Computer, TheOpponentIsAWall) {
    LcgRandomSource random(8);
    BoardModel board(SmallConfig(5, 5, 4), random);
    // Player 1 (at 14, colour 1) walls the big colour-3 region off; only crossing it would reach it.
    testing::SetColours(board, Field5({{1, 1, 1}, {1, 1, 1, 1}, {0, 1, 1, 1, 1}, {1, 1, 1, 1}, {2, 3, 3}}));
    ComputerChoice c = board.ChooseComputerColor();
    // Playing 1 is not free; the walled region counts nothing, so each free colour is worth the start only.
    EXPECT_EQ(c.values[1], -1);
    EXPECT_EQ(c.values[2], c.values[3]);
    EXPECT_EQ(c.colour, 2);
}

}  // namespace
}  // namespace rules
