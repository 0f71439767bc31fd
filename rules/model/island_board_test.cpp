#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "rules/model/board_config_testing.h"
#include "rules/model/board_model.h"
#include "rules/model/changing_island_board.h"
#include "rules/model/fixed_island_board.h"
#include "rules/model/growing_island_board.h"

namespace rules {
namespace {

using testing::SmallConfig;

struct Recorder : BoardListener {
    void OnSound(int effect) override { sounds.push_back(effect); }
    void OnIslandAnimationStarted() override { ++islandSteps; }
    std::vector<int> sounds;
    int islandSteps = 0;
};

std::vector<int> Field5(const std::vector<std::vector<int>>& rows) {
    std::vector<int> a(25, -1);
    for (int r = 0; r < 5; ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) a[c + r * 5] = rows[r][c];
    return a;
}

// The in-hexagon values of a field, in the order the deal draws them.
std::vector<int> DealOf(const std::vector<int>& field) {
    std::vector<int> out;
    for (int v : field)
        if (v >= 0) out.push_back(v);
    return out;
}

void Load(BoardModel& board, const std::vector<int>& field, const std::string& islands = "[]",
          int player = 0) {
    MapKeyValueStore doc;
    doc.Set("xgame.field", FormatSavedIntList(field));
    doc.Set("xgame.player", std::to_string(player));
    doc.Set("xgame.islands", islands);
    std::string error;
    ASSERT_TRUE(board.LoadState(doc, &error)) << error;
}

TEST(FixedIslands, PocketsCutOffFromPlayerOneBecomeIslandsAtTheDeal) {
    // Player 0's territory {10, 5, 6, 7, 2} encloses {0, 1}.
    ScriptedRandomSource random(
        DealOf(Field5({{3, 4, 2}, {2, 2, 2, 5}, {2, 5, 4, 3, 1}, {3, 4, 5, 3}, {4, 5, 4}})));
    FixedIslandBoard board(SmallConfig(5, 5), random);
    EXPECT_EQ(board.setupError(), "");
    EXPECT_EQ(board.ColorAt(0), 6);
    EXPECT_EQ(board.ColorAt(1), 6);
    EXPECT_EQ(board.cells()[0].picture, 13);
    EXPECT_EQ(board.ColorAt(11), 5);
    EXPECT_EQ(board.playableTotal(), 17);
    EXPECT_EQ(board.thresholds().t5, static_cast<int>(17 * 0.4828));
    for (const CellState& c : board.cells()) EXPECT_FALSE(c.mark);

    // An island press does nothing, silently.
    Recorder rec;
    board.SetListener(&rec);
    board.SetComputer(1, false);
    double x = 0, y = 0;
    board.geometry().CellPosition(0, &x, &y);
    EXPECT_FALSE(board.OnBoardClick(static_cast<int>(x) + 10, static_cast<int>(y) + 11));
    EXPECT_TRUE(rec.sounds.empty());
    EXPECT_EQ(board.phase(), GamePhase::AwaitingMove);
}

TEST(FixedIslands, SeedRegionsBecomeIslandsWithoutGrowth) {
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        BoardConfig config = testing::LevelConfig(0, GameKind::FixedIslands);
        config.landmass = 0;
        LcgRandomSource dealOnly(seed), random(seed);
        BoardModel plain(config, dealOnly);  // the same deal, no islands
        FixedIslandBoard board(config, random);
        ASSERT_EQ(board.setupError(), "");
        if (board.ColorAt(board.geometry().ZoneCell(0)) != plain.ColorAt(board.geometry().ZoneCell(0)))
            continue;  // dealt again
        ASSERT_EQ(board.seeds().size(), 2u);
        for (int s : board.seeds()) {
            BoardArray a = plain.MakeArray();
            CountRegion(board.geometry(), a, s);
            for (int i = 0; i < board.geometry().size(); ++i)
                if (a[i] == -1 && board.HasCell(i)) {
                    EXPECT_EQ(board.ColorAt(i), 6) << seed << " " << i;
                }
        }
        EXPECT_EQ(board.playableTotal(), board.CountPlayableCells());
    }
}

TEST(FixedIslands, WalledGroupGoesToTheTerritoryThatAloneTouchesIt) {
    LcgRandomSource random(3);
    BoardConfig config = SmallConfig(5, 5);
    FixedIslandBoard board(config, random);
    Load(board, Field5({{2, 2, 6}, {2, 2, 6, 4}, {0, 5, 6, 3, 1}, {2, 2, 6, 4}, {2, 2, 6}}), "[]", 1);
    board.SetComputer(1, false);
    board.PlayColor(2);  // touches none of {8, 13, 18}
    for (int i : {8, 13, 18}) EXPECT_EQ(board.ColorAt(i), 2) << i;
    for (int i : {2, 7, 12, 17, 22}) EXPECT_EQ(board.ColorAt(i), 6) << i;
    for (int t = 0; t < 100 && board.phase() != GamePhase::AwaitingMove; ++t) board.Tick();
    EXPECT_EQ(board.TerritorySize(1), 4);
    EXPECT_EQ(board.playableTotal(), 14);
}

TEST(FixedIslands, ImpossibleSectionsAreBoundedAndReported) {
    BoardConfig config = SmallConfig(5, 5);
    config.islands = 1;
    config.gridWidth = 0.01;  // the seed radius holds no cell but the centre's own corner
    config.landmass = 99;
    LcgRandomSource random(4);
    FixedIslandBoard board(config, random);
    EXPECT_NE(board.setupError(), "");

    // Islands that cannot be placed leave a board without islands that can be played, not one whose last
    // try swallowed the start cells.
    struct Case {
        const char* what;
        GameKind kind;
        int level, islands, landmass, skips;
    } cases[] = {
        {"fixed, landmass 99", GameKind::FixedIslands, 0, 2, 99, 0},
        {"growing, landmass 99", GameKind::GrowingIslands, 0, 2, 99, 0},
        {"growing, master, landmass 99", GameKind::GrowingIslands, 2, 4, 99, 0},
    };
    for (const Case& c : cases) {
        BoardConfig section = testing::LevelConfig(c.level, c.kind);
        section.islands = c.islands;
        section.landmass = c.landmass;
        section.skips = c.skips;
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            LcgRandomSource r(seed);
            std::unique_ptr<BoardModel> b = MakeBoardModel(c.kind, section, r);
            EXPECT_NE(b->setupError(), "") << c.what;
            EXPECT_FALSE(b->IsGameOver()) << c.what << " " << seed;
            EXPECT_EQ(b->playableTotal(), b->geometry().CellCount()) << c.what << " " << seed;
            for (int i = 0; i < b->geometry().size(); ++i)
                if (b->HasCell(i)) {
                    EXPECT_LT(b->ColorAt(i), b->islandColor()) << c.what << " " << i;
                }
        }
    }
}

TEST(FixedIslands, GrowthAtTheDealStopsOnceTheTargetIsReached) {
    // The seed 12 (colour 3) takes colour 2 in the first round and so joins 11 and 13: three cells.
    const auto field = Field5({{4, 5, 4}, {5, 4, 5, 4}, {0, 2, 3, 2, 1}, {4, 5, 4, 5}, {5, 4, 5}});
    struct Case {
        const char* what;
        int landmass;  // target: 19 cells x landmass %, truncated
    } cases[] = {
        {"exactly the target", 16},
        {"past the target", 10},
    };
    for (const Case& c : cases) {
        std::vector<int> script = DealOf(field);
        script.push_back(12);  // the seed
        script.push_back(2);   // first round
        script.push_back(4);   // a second round would join the 4s
        ScriptedRandomSource random(script);
        BoardConfig config = SmallConfig(5, 5);
        config.islands = 1;
        config.landmass = c.landmass;
        FixedIslandBoard board(config, random);
        ASSERT_EQ(board.setupError(), "") << c.what;
        EXPECT_EQ(random.draws(), 21) << c.what;
        for (int i = 0; i < 25; ++i) {
            if (!board.HasCell(i)) continue;
            EXPECT_EQ(board.ColorAt(i) == 6, i == 11 || i == 12 || i == 13) << c.what << " " << i;
        }
        EXPECT_EQ(board.playableTotal(), 16) << c.what;
    }
}

TEST(IslandDeals, AnIslandOverAStartCellIsDealtAgain) {
    // Both kinds that grow islands at the deal. The first deal's seed takes a start cell's colour in the
    // growth and so swallows that start cell; the second deal is kept whole.
    const auto second = Field5({{2, 3, 2}, {3, 2, 3, 2}, {0, 4, 5, 4, 1}, {2, 3, 2, 3}, {3, 2, 3}});
    struct Case {
        const char* what;
        GameKind kind;
        int seed, growth;  // the first deal's draws
    } cases[] = {
        {"fixed, player 0's start cell", GameKind::FixedIslands, 11, 0},
        {"fixed, player 1's start cell", GameKind::FixedIslands, 13, 1},
        {"growing, player 0's start cell", GameKind::GrowingIslands, 11, 0},
        {"growing, player 1's start cell", GameKind::GrowingIslands, 13, 1},
    };
    for (const Case& c : cases) {
        std::vector<int> script =
            DealOf(Field5({{4, 5, 4}, {5, 4, 5, 4}, {0, 3, 2, 5, 1}, {4, 5, 4, 5}, {5, 4, 5}}));
        script.push_back(c.seed);
        script.push_back(c.growth);
        for (int v : DealOf(second)) script.push_back(v);
        script.push_back(12);  // the second deal's seed: its 5 takes 4 and joins 11 and 13
        script.push_back(4);
        ScriptedRandomSource random(script);
        BoardConfig config = SmallConfig(5, 5);
        config.islands = 1;
        config.landmass = 10;  // one cell
        std::unique_ptr<BoardModel> board = MakeBoardModel(c.kind, config, random);
        ASSERT_EQ(board->setupError(), "") << c.what;
        EXPECT_EQ(random.draws(), static_cast<int>(script.size())) << c.what;
        EXPECT_EQ(static_cast<FixedIslandBoard&>(*board).seeds(), std::vector<int>{12}) << c.what;
        for (int i = 0; i < 25; ++i) {
            if (!board->HasCell(i)) continue;
            const bool island = i == 11 || i == 12 || i == 13;
            EXPECT_EQ(board->ColorAt(i), island ? 6 : second[i]) << c.what << " " << i;
        }
        EXPECT_EQ(board->playableTotal(), 16) << c.what;
        EXPECT_EQ(board->TerritorySize(0), 1) << c.what;
        EXPECT_EQ(board->TerritorySize(1), 1) << c.what;
    }
}

TEST(IslandSeeds, LieNearTheCentreOnAFreeColour) {
    // Fixed and changing islands draw within a quarter of the smaller side, growing ones within a third.
    struct Case {
        GameKind kind;
        double radiusFactor;
    } cases[] = {
        {GameKind::FixedIslands, 0.25},
        {GameKind::GrowingIslands, 1.0 / 3.0},
        {GameKind::ChangingIslands, 0.25},
    };
    for (const Case& c : cases) {
        double farthest = 0;
        for (int level = 0; level < 3; ++level) {
            const BoardConfig config = testing::LevelConfig(level, c.kind);
            for (uint32_t seed = 1; seed <= 12; ++seed) {
                LcgRandomSource random(seed);
                std::unique_ptr<BoardModel> board = MakeBoardModel(c.kind, config, random);
                ASSERT_EQ(board->setupError(), "");
                const std::vector<int>& seeds = c.kind == GameKind::ChangingIslands
                                                    ? static_cast<ChangingIslandBoard&>(*board).seeds()
                                                    : static_cast<FixedIslandBoard&>(*board).seeds();
                ASSERT_EQ(static_cast<int>(seeds.size()), config.islands);
                const HexGeometry& g = board->geometry();
                double cx = 0, cy = 0, x = 0, y = 0;
                g.CellPosition((g.height() / 2) * g.width() + g.width() / 2, &cx, &cy);
                const double side = g.gridWidth() * std::min(g.width(), g.height());
                for (int s : seeds) {
                    ASSERT_TRUE(g.CellPosition(s, &x, &y));
                    const double d = std::hypot(x - cx, y - cy) / side;
                    EXPECT_LT(d, c.radiusFactor) << static_cast<int>(c.kind) << " " << level << " " << s;
                    farthest = std::max(farthest, d);
                    // Nothing changes at the deal of changing islands: the seed's dealt colour is free.
                    if (c.kind == GameKind::ChangingIslands) {
                        EXPECT_TRUE(board->IsColorFree(board->ColorAt(s)))
                            << level << " " << seed << " " << s;
                    }
                }
            }
        }
        // The draws reach out to the radius, not to a smaller one.
        EXPECT_GT(farthest, c.radiusFactor * 0.8) << static_cast<int>(c.kind);
    }
}

TEST(GrowingIslands, GrowsEverySFinishedMoves) {
    // Both players' moves count, for growing and for changing islands.
    struct Case {
        GameKind kind;
        int skips;
        std::vector<int> stepsAfter;
    } cases[] = {
        {GameKind::GrowingIslands, 3, {3, 6, 9}},
        {GameKind::ChangingIslands, 2, {2, 4, 6, 8}},
    };
    for (const Case& c : cases) {
        BoardConfig config = testing::LevelConfig(0, c.kind);
        config.skips = c.skips;
        LcgRandomSource random(5);
        std::unique_ptr<BoardModel> board = MakeBoardModel(c.kind, config, random);
        ASSERT_EQ(board->setupError(), "");
        Recorder rec;
        board->SetListener(&rec);
        board->SetComputer(0, true);
        board->SetComputer(1, true);
        std::vector<int> growthAfter;
        int lastSteps = 0;
        for (int t = 0; t < 20000 && board->moves() < 9 && !board->IsGameOver(); ++t) {
            board->Tick();
            if (rec.islandSteps != lastSteps) {
                growthAfter.push_back(board->moves());
                lastSteps = rec.islandSteps;
            }
        }
        ASSERT_GE(board->moves(), 9) << static_cast<int>(c.kind);
        EXPECT_EQ(growthAfter, c.stepsAfter) << static_cast<int>(c.kind);
    }
}

TEST(GrowingIslands, GrowthStepRules) {
    ScriptedRandomSource random;
    const auto field = Field5({{2, 2, 2}, {2, 3, 3, 2}, {0, 2, 6, 3, 1}, {2, 3, 2, 2}, {2, 2, 2}});
    // The list form with a comma is refused; seeds come as blank-separated values.
    {
        BoardConfig config = SmallConfig(5, 5);
        GrowingIslandBoard b(config, random);
        MapKeyValueStore doc;
        doc.Set("xgame.field", FormatSavedIntList(field));
        doc.Set("xgame.islands", "[12, 12]");
        EXPECT_FALSE(b.LoadState(doc));
    }
    BoardConfig config = SmallConfig(5, 5);
    config.skips = 1;
    GrowingIslandBoard board(config, random);
    Load(board, field, "[12 12]");
    EXPECT_EQ(board.playableTotal(), 18);
    const Thresholds dealt = board.thresholds();
    EXPECT_EQ(board.cells()[12].picture, 13);  // the seeds' island shows the territory look

    // A colour that is not free changes no island; the state-2 phase ends on its first step.
    random.Reset({0, 1});
    board.GrowIslands();
    EXPECT_EQ(random.draws(), 2);  // both seeds draw
    EXPECT_EQ(board.phase(), GamePhase::IslandStep);
    EXPECT_EQ(board.playableTotal(), 18);
    board.Tick();
    EXPECT_EQ(board.phase(), GamePhase::AwaitingMove);

    // A free colour: the island absorbs its 3-neighbours; the second seed is skipped but draws.
    random.Reset({3, 3});
    board.GrowIslands();
    EXPECT_EQ(random.draws(), 2);
    for (int i : {6, 7, 13, 16}) {
        EXPECT_EQ(board.ColorAt(i), 6) << i;
        EXPECT_TRUE(board.cells()[i].mark) << i;
    }
    EXPECT_EQ(board.playableTotal(), 14);
    // The computer's thresholds keep the values of the deal.
    const Thresholds now = board.thresholds();
    EXPECT_EQ((std::vector<int>{now.t1, now.t2, now.t3, now.t4, now.t5}),
              (std::vector<int>{dealt.t1, dealt.t2, dealt.t3, dealt.t4, dealt.t5}));
    // The island animation runs two steps per tick.
    board.Tick();
    for (int i : {6, 7, 13, 16}) EXPECT_EQ(board.cells()[i].elapsed, 2 * CellState::kPeriod) << i;
    for (int t = 0; t < 20 && board.phase() != GamePhase::AwaitingMove; ++t) board.Tick();
    EXPECT_EQ(board.phase(), GamePhase::AwaitingMove);
    for (const CellState& c : board.cells()) EXPECT_FALSE(c.mark);
}

TEST(GrowingIslands, GrowthTakesOnlyAFreeColour) {
    // The island at 11 touches player 0's territory {10} and the 3 at 12.
    const auto field = Field5({{2, 2, 2}, {2, 4, 4, 2}, {0, 6, 3, 5, 1}, {2, 4, 2, 2}, {2, 2, 2}});
    struct Case {
        const char* what;
        int draw;
        std::vector<int> islands;
    } cases[] = {
        {"player 0's colour", 0, {11}},
        {"player 1's colour", 1, {11}},
        {"a free colour", 3, {11, 12}},
    };
    for (const Case& c : cases) {
        ScriptedRandomSource random;
        GrowingIslandBoard board(SmallConfig(5, 5), random);
        Load(board, field, "[11]");
        random.Reset({c.draw});
        board.GrowIslands();
        for (int i = 0; i < 25; ++i) {
            if (!board.HasCell(i)) continue;
            const bool island = std::find(c.islands.begin(), c.islands.end(), i) != c.islands.end();
            EXPECT_EQ(board.ColorAt(i), island ? 6 : field[i]) << c.what << " " << i;
        }
        EXPECT_EQ(board.TerritorySize(0), 1) << c.what;
    }
}

TEST(GrowingIslands, CutOffGroupsBecomeIslandsAndMayEndTheGame) {
    ScriptedRandomSource random;
    BoardConfig config = SmallConfig(5, 5);
    GrowingIslandBoard board(config, random);
    // The island at 12 takes the 3s around it, which walls {20, 21, 22} off from both territories.
    Load(board, Field5({{0, 0, 0}, {0, 6, 6, 1}, {0, 3, 6, 3, 1}, {3, 3, 3, 3}, {4, 4, 4}}), "[12]");
    random.Reset({3});
    board.GrowIslands();
    EXPECT_EQ(board.ColorAt(21), 6);  // touches neither territory any more
    for (int t = 0; t < 40 && board.phase() != GamePhase::AwaitingMove; ++t) board.Tick();
    EXPECT_TRUE(board.IsGameOver());
}

TEST(ChangingIslands, ChangeRules) {
    ScriptedRandomSource random;
    BoardConfig config = SmallConfig(5, 5);
    config.skips = 0;  // taken as 1
    ChangingIslandBoard board(config, random);
    EXPECT_EQ(board.skips(), 1);
    MapKeyValueStore doc;
    doc.Set("xgame.field",
            FormatSavedIntList(Field5({{2, 2, 2}, {2, 3, 3, 2}, {0, 2, 4, 3, 1}, {2, 2, 2, 2}, {2, 2, 2}})));
    doc.Set("xgame.islands", "[12 12]");
    doc.Set("xgame.skips", "0");
    ASSERT_TRUE(board.LoadState(doc));
    EXPECT_EQ(board.cells()[12].picture, 4);  // islands keep the plain look after a restore
    board.SetComputer(0, false);
    board.SetComputer(1, false);
    random.Reset({5});  // wave style
    board.PlayColor(5);
    for (int t = 0; t < 100 && board.phase() != GamePhase::AwaitingMove; ++t) board.Tick();
    EXPECT_EQ(board.movesSinceChange(), 1);
    random.Reset({3, 3});
    board.Tick();  // the change starts at the start of the tick, before anything else
    EXPECT_EQ(random.draws(), 2);
    EXPECT_EQ(board.phase(), GamePhase::IslandStep);
    for (int i : {12, 6, 7, 13}) EXPECT_EQ(board.ColorAt(i), 3) << i;
    EXPECT_EQ(board.cells()[12].pendingPicture, 3);  // plain look
    for (int t = 0; t < 20 && board.phase() != GamePhase::AwaitingMove; ++t) board.Tick();
    EXPECT_EQ(board.phase(), GamePhase::AwaitingMove);
    EXPECT_EQ(board.movesSinceChange(), 0);
    // A drawn colour equal to the island's own changes nothing.
    random.Reset({3, 3});
    board.ChangeIslandColors();
    for (const CellState& c : board.cells()) EXPECT_FALSE(c.changing);
    board.Tick();
    EXPECT_EQ(board.phase(), GamePhase::AwaitingMove);
    // A second seed in an island the first has just changed is skipped while the flip runs, though it draws.
    random.Reset({2, 4});
    board.ChangeIslandColors();
    EXPECT_EQ(random.draws(), 2);
    for (int i : {12, 6, 7, 13}) EXPECT_EQ(board.ColorAt(i), 2) << i;
}

TEST(ChangingIslands, EverySeedDrawsEvenWhenItsIslandIsHeld) {
    // The held seed's draw is taken and thrown away, so the free island after it gets the second draw:
    // 5 leaves it alone, where the first draw, 3, would join it to the 3s at 6 and 7.
    struct Case {
        const char* what;
        std::string islands;
    } cases[] = {
        {"held by player 0", "[11 12]"},
        {"held by player 1", "[13 12]"},
    };
    for (const Case& c : cases) {
        ScriptedRandomSource random;
        ChangingIslandBoard board(SmallConfig(5, 5), random);
        Load(board, Field5({{2, 2, 2}, {2, 3, 3, 2}, {0, 0, 4, 1, 1}, {2, 2, 2, 2}, {2, 2, 2}}), c.islands);
        random.Reset({3, 5});
        board.ChangeIslandColors();
        EXPECT_EQ(random.draws(), 2) << c.what;
        EXPECT_EQ(board.ColorAt(12), 5) << c.what;
        for (int i : {6, 7}) EXPECT_EQ(board.ColorAt(i), 3) << c.what << " " << i;
        for (int i : {10, 11}) EXPECT_EQ(board.ColorAt(i), 0) << c.what << " " << i;
        for (int i : {13, 14}) EXPECT_EQ(board.ColorAt(i), 1) << c.what << " " << i;
    }
}

}  // namespace
}  // namespace rules
