/*
 * Tests the base board on small hand-made fields: moves with captures, marking and flip pictures,
 * sounds and refusals, input paths, wave timing per style, the wait flag, the end check, preview,
 * score, computer turns and configuration validation. SetColours writes the fields; on a 5 by 5
 * board player 0 starts at cell 10 and player 1 at 14. RunMove ticks a played move to its end, and
 * scripted random sources fix the wave style.
 */
#include "rules/model/board_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "rules/model/board_config_testing.h"
#include "rules/model/board_testing.h"
#include "rules/model/fixed_island_board.h"

namespace rules {
namespace {

using testing::SmallConfig;

// Records, in order, the sounds asked for and the movers whose moves ended.
struct Recorder : BoardListener {
    void OnSound(int effect) override { sounds.push_back(effect); }
    void OnMoveEnded(int mover) override { ended.push_back(mover); }
    std::vector<int> sounds, ended;
};

// Builds a 5 by 5 row-major array from ragged rows: row r fills from index 5 * r, and every index
// past a row's end stays -1. Rows of 3, 4, 5, 4 and 3 values give the 19 hexagon cells.
std::vector<int> Field5(const std::vector<std::vector<int>>& rows) {
    std::vector<int> a(25, -1);
    for (int r = 0; r < 5; ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) a[c + r * 5] = rows[r][c];
    return a;
}

// Ticks until the board is idle, capped at 1000 ticks so a move that never ends fails the test
// instead of hanging.
void RunMove(BoardModel& board) {
    for (int t = 0; t < 1000 && board.phase() != GamePhase::AwaitingMove; ++t) board.Tick();
}

TEST(BoardModel, CaptureThroughPlayColor) {
    LcgRandomSource random(1);
    BoardModel board(SmallConfig(5, 5), random);
    testing::SetColours(board, Field5({{3, 4, 2}, {2, 2, 2, 5}, {0, 5, 4, 3, 1}, {3, 4, 5, 3}, {4, 5, 4}}));
    board.SetComputer(1, false);
    // Playing 2 absorbs 2, 5, 6 and 7 and captures the enclosed pocket {0, 1}. All seven are
    // recoloured and marked before any tick, while cell 11 keeps colour 5.
    EXPECT_EQ(board.PlayColor(2), kSoundMovePlayer0);
    for (int i : {0, 1, 2, 5, 6, 7, 10}) {
        EXPECT_EQ(board.ColorAt(i), 2) << i;
        EXPECT_TRUE(board.cells()[i].mark) << i;
    }
    EXPECT_EQ(board.ColorAt(11), 5);
    RunMove(board);
    // After the wave, player 1 still holds only its start cell, the turn has passed and one move
    // is counted.
    EXPECT_EQ(board.TerritorySize(0), 7);
    EXPECT_EQ(board.TerritorySize(1), 1);
    EXPECT_EQ(board.currentPlayer(), 1);
    EXPECT_EQ(board.moves(), 1);

    // One cell of contact with player 1 saves the pocket.
    BoardModel saved(SmallConfig(5, 5), random);
    // Cell 2 is now 3 and cell 8 has player 1's colour 1, so only 5, 6 and 7 join player 0.
    testing::SetColours(saved, Field5({{3, 4, 3}, {2, 2, 2, 1}, {0, 5, 4, 3, 1}, {3, 4, 5, 3}, {4, 5, 4}}));
    saved.PlayColor(2);
    RunMove(saved);
    EXPECT_EQ(saved.TerritorySize(0), 4);
    EXPECT_EQ(saved.ColorAt(0), 3);
}

// After the move's floods exactly the new territory (with its captures) is marked, and once the flips are
// done every cell of it shows the territory look.
TEST(BoardModel, MoveMarksAndDressesTheWholeNewTerritory) {
    // Each case gives the field, the colour played and the cells expected marked right after
    // PlayColor; after the move these must also be the territory.
    struct Case {
        const char* what;
        std::vector<std::vector<int>> rows;
        int colour;
        std::vector<int> territory;
    } cases[] = {
        {"pocket {0, 1} captured",
         {{3, 4, 2}, {2, 2, 2, 5}, {0, 5, 4, 3, 1}, {3, 4, 5, 3}, {4, 5, 4}},
         2,
         {0, 1, 2, 5, 6, 7, 10}},
        // 13 touches the old territory {10, 11, 12} but not its start cell.
        {"region away from the start cell",
         {{3, 4, 3}, {4, 3, 4, 5}, {0, 0, 0, 2, 1}, {3, 4, 5, 3}, {4, 5, 4}},
         2,
         {10, 11, 12, 13}},
    };
    for (const Case& c : cases) {
        LcgRandomSource random(1);
        BoardModel board(SmallConfig(5, 5), random);
        testing::SetColours(board, Field5(c.rows));
        board.SetComputer(1, false);
        board.PlayColor(c.colour);
        std::vector<int> marked;
        for (int i = 0; i < 25; ++i)
            if (board.HasCell(i) && board.cells()[i].mark) marked.push_back(i);
        EXPECT_EQ(marked, c.territory) << c.what;
        RunMove(board);
        EXPECT_EQ(board.TerritorySize(0), static_cast<int>(c.territory.size())) << c.what;
        // Territory pictures are the colour plus 7, the offset PlayColor passes.
        for (int i : c.territory) EXPECT_EQ(board.cells()[i].picture, c.colour + 7) << c.what << " " << i;
    }
}

TEST(BoardModel, PlayColorSoundsAndRefusal) {
    LcgRandomSource random(2);
    BoardModel board(SmallConfig(5, 5), random);
    Recorder rec;
    board.SetListener(&rec);
    board.SetComputer(1, false);
    testing::SetColours(board, Field5({{3, 4, 2}, {2, 2, 2, 5}, {0, 5, 4, 3, 1}, {3, 4, 5, 3}, {4, 5, 4}}));
    EXPECT_EQ(board.PlayColor(0), kSoundRefused);  // own colour
    EXPECT_EQ(board.PlayColor(1), kSoundRefused);  // opponent's colour
    EXPECT_EQ(board.phase(), GamePhase::AwaitingMove);
    EXPECT_EQ(board.currentPlayer(), 0);
    // A colour touching no territory cell still recolours and passes the turn.
    board.PlayColor(3);
    EXPECT_EQ(board.ColorAt(10), 3);
    RunMove(board);
    board.PlayColor(4);
    RunMove(board);
    // 4 is the refusal sound and 2 and 3 are the movers' sounds. The list is two refusals, then
    // player 0's and player 1's moves, and both moves ended in turn order.
    EXPECT_EQ(rec.sounds, (std::vector<int>{4, 4, 2, 3}));
    EXPECT_EQ(rec.ended, (std::vector<int>{0, 1}));
    EXPECT_EQ(board.currentPlayer(), 0);
    // Buttons play colour index mod C for whoever moves; clicks are refused on the computer's turn.
    EXPECT_TRUE(board.OnColorButton(6 + 5));
    EXPECT_EQ(board.ColorAt(10), 5);
    EXPECT_FALSE(board.OnColorButton(2));  // animation running
    RunMove(board);
    board.SetComputer(1, true);
    EXPECT_FALSE(board.OnColorButton(0));
    EXPECT_FALSE(board.OnBoardClick(10, 10));
}

TEST(BoardModel, ClickPlaysTheCellColour) {
    LcgRandomSource random(3);
    BoardModel board(SmallConfig(5, 5), random);
    board.SetComputer(1, false);
    testing::SetColours(board, Field5({{3, 4, 2}, {2, 2, 2, 5}, {0, 5, 4, 3, 1}, {3, 4, 5, 3}, {4, 5, 4}}));
    // Cell 10 is at (0, 34.64); its centre is (10, 45). It is player 0's own colour: refused.
    EXPECT_FALSE(board.OnBoardClick(10, 45));
    // A point off the board finds no cell and plays nothing.
    EXPECT_FALSE(board.OnBoardClick(-100, -100));
    double x = 0, y = 0;
    board.geometry().CellPosition(11, &x, &y);
    // A point inside cell 11 plays its colour 5 for player 0.
    EXPECT_TRUE(board.OnBoardClick(static_cast<int>(x) + 10, static_cast<int>(y) + 11));
    EXPECT_EQ(board.ColorAt(10), 5);
}

// W = 11, gw = 20: player 0 starts at 55; cells 56..60 absorb, 60 lies 100 px right of the start.
std::unique_ptr<BoardModel> WaveBoard(ScriptedRandomSource& random, int style) {
    // Every cell is 3 except the absorbable 2s, player 0's start 55 (colour 1) and cell 65 (colour
    // 0). The scripted source then answers the wave-style draw with the given style.
    auto board = std::make_unique<BoardModel>(SmallConfig(11, 11), random);
    std::vector<int> field(121, 3);
    for (int i = 56; i <= 60; ++i) field[i] = 2;
    field[55] = 1;
    field[65] = 0;
    testing::SetColours(*board, field);
    board->SetComputer(1, false);
    random.Reset({style});
    return board;
}

TEST(BoardModel, WaveTimingByStyle) {
    ScriptedRandomSource random;
    auto board = WaveBoard(random, 1);
    board->PlayColor(2);
    EXPECT_EQ(board->wave().style, 1);
    int firstTick = 0;
    // Records the first step at which cell 60 has begun its flip.
    for (int step = 1; step <= 30 && !firstTick; ++step) {
        board->Tick();
        if (board->cells()[60].elapsed > 0) firstTick = step;
    }
    EXPECT_EQ(firstTick, 19);  // radius 101.84; step 18 reaches only 96.12
    EXPECT_NEAR(board->wave().radius, 101.84, 1e-9);

    // A cell exactly at the radius is not inside the wave yet: it waits for the next step.
    struct Case {
        int style;
        double speed;
        int cell;
        int firstTick;
    } cases[] = {
        {1, 20, 56, 2},  // 20 px right; step 1 reaches exactly 20
        {3, 0, 56, 2},   // distance 0; step 1 leaves the radius at 0
    };
    for (const Case& c : cases) {
        auto b = WaveBoard(random, c.style);
        // The speed replaces this board's initial wave speed before the move starts the wave.
        b->SetWaveSpeed(c.speed);
        b->PlayColor(2);
        int first = 0;
        for (int step = 1; step <= 30 && !first; ++step) {
            b->Tick();
            if (b->cells()[c.cell].elapsed > 0) first = step;
        }
        EXPECT_EQ(first, c.firstTick) << c.style << " " << c.speed;
    }

    // Style 3 ticks every marked cell on the first step; the move ends one step after the last flip.
    auto all = WaveBoard(random, 3);
    all->PlayColor(2);
    all->Tick();
    // One tick advances each flip by 30, the CellState period.
    for (int i = 55; i <= 60; ++i) EXPECT_EQ(all->cells()[i].elapsed, 30) << i;
    // Seven more ticks finish every flip and unmark the cells, but the phase stays MoveWave until
    // a tick finds no mark.
    for (int t = 0; t < 7; ++t) all->Tick();
    for (int i = 55; i <= 60; ++i) EXPECT_FALSE(all->cells()[i].mark) << i;
    EXPECT_EQ(all->phase(), GamePhase::MoveWave);
    EXPECT_EQ(all->currentPlayer(), 0);
    // That next tick ends the move and hands the turn to player 1.
    all->Tick();
    EXPECT_EQ(all->phase(), GamePhase::AwaitingMove);
    EXPECT_EQ(all->currentPlayer(), 1);
}

TEST(BoardModel, WaitFlagHoldsTheWaveWhilePreviewsRun) {
    ScriptedRandomSource random;
    auto board = WaveBoard(random, 3);
    board->PlayColor(2);
    // Tick(false) reports running clips, so the wave holds at radius 0 and the flag stays set.
    board->Tick(false);
    board->Tick(false);
    EXPECT_TRUE(board->waitFlag());
    EXPECT_EQ(board->wave().radius, 0);
    // The first tick with clips at rest clears the flag, and the style-3 wave ticks cell 56 at
    // once.
    board->Tick(true);
    EXPECT_FALSE(board->waitFlag());
    EXPECT_EQ(board->cells()[56].elapsed, 30);
    board->Tick(false);  // once started, running clips no longer hold it
    EXPECT_EQ(board->cells()[56].elapsed, 60);
}

// Each change of a colour or of the playable total reaches the end check, whichever way the verdict goes.
TEST(BoardModel, EndCheckSeesEveryChangeSinceTheLast) {
    LcgRandomSource random(5);
    BoardModel board(SmallConfig(5, 5, 3), random);
    // The players hold 7 and 12 cells of colours 0 and 1, covering all 19. open differs only in
    // cell 12, which takes colour 2.
    const auto over = Field5({{0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1, 1}, {0, 1, 1, 1}, {1, 1, 1}});
    auto open = over;
    open[12] = 2;
    testing::SetColours(board, over);
    EXPECT_TRUE(board.IsGameOver());
    // Each verdict is asked twice so that a cached answer would show.
    EXPECT_TRUE(board.IsGameOver());
    testing::BoardAccess::Colour(board, 12) = 2;
    EXPECT_FALSE(board.IsGameOver());
    EXPECT_FALSE(board.IsGameOver());
    testing::BoardAccess::Colour(board, 12) = 1;
    EXPECT_TRUE(board.IsGameOver());
    // A larger total with the same colours: no longer over.
    testing::BoardAccess::PlayableTotal(board) += 1;
    EXPECT_FALSE(board.IsGameOver());
    testing::BoardAccess::PlayableTotal(board) -= 1;
    EXPECT_TRUE(board.IsGameOver());
    testing::SetColours(board, open);
    EXPECT_FALSE(board.IsGameOver());
}

TEST(BoardModel, PreviewShowsAbsorbedCellsOnly) {
    // The preview grows the territory of the player to move: 3 reaches cell 15 from player 0's start cell 10
    // and cells 13 and 18 from player 1's start cell 14.
    const struct {
        int player, colour;
        std::set<int> absorbed;
    } cases[] = {
        {0, 2, {2, 5, 6, 7}},  // not the captured pocket {0, 1}
        {0, 3, {15}},
        {1, 3, {13, 18}},
        {1, 5, {8}},
    };
    for (const auto& c : cases) {
        LcgRandomSource random(4);
        BoardModel board(SmallConfig(5, 5), random);
        testing::SetColours(
            board, Field5({{3, 4, 2}, {2, 2, 2, 5}, {0, 5, 4, 3, 1}, {3, 4, 5, 3}, {4, 5, 4}}), c.player);
        ASSERT_EQ(board.currentPlayer(), c.player);
        std::vector<bool> p = board.PreviewCells(c.colour);
        ASSERT_EQ(p.size(), 25u);
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(p[i], c.absorbed.count(i) != 0)
                << "player " << c.player << " colour " << c.colour << " cell " << i;
    }
}

TEST(BoardModel, ScoreAndEnd) {
    LcgRandomSource random(5);
    BoardModel board(SmallConfig(5, 5, 3), random);
    // Player 0 holds 7 cells, player 1 the other 12.
    testing::SetColours(board, Field5({{0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1, 1}, {0, 1, 1, 1}, {1, 1, 1}}));
    struct Case {
        bool c0, c1;
        int score;
    } cases[] = {{false, false, 12}, {true, true, 7}, {false, true, 7}, {true, false, 12}};
    for (const Case& c : cases) {
        board.SetComputer(0, c.c0);
        board.SetComputer(1, c.c1);
        EXPECT_EQ(board.GetScore(), c.score);
    }
    EXPECT_TRUE(board.IsGameOver());
    // Cell 12 taking colour 2 leaves a cell to neither player, so the game goes on.
    testing::SetColours(board, Field5({{0, 0, 1}, {0, 0, 1, 1}, {0, 0, 2, 1, 1}, {0, 1, 1, 1}, {1, 1, 1}}));
    EXPECT_FALSE(board.IsGameOver());

    // A shared start region counts once for the end and goes to player 0 in the score.
    testing::SetColours(board, Field5({{0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 2}}));
    board.SetComputer(0, false);
    board.SetComputer(1, false);
    // The 18 shared cells count once and stay below the 19-cell total, though each player's own
    // territory measures 18.
    EXPECT_FALSE(board.IsGameOver());
    EXPECT_EQ(board.GetScore(), 18);
    EXPECT_EQ(board.TerritorySize(1), 18);
}

TEST(BoardModel, ComputerMovesOnItsTurnOnly) {
    LcgRandomSource random(6);
    BoardModel board(SmallConfig(5, 5), random);
    testing::SetColours(board, Field5({{3, 4, 2}, {2, 2, 2, 5}, {0, 5, 4, 3, 1}, {3, 4, 5, 3}, {4, 5, 4}}));
    board.SetComputer(0, false);
    board.SetComputer(1, true);
    board.Tick();
    EXPECT_EQ(board.phase(), GamePhase::AwaitingMove);  // player 0 is human
    board.PlayColor(2);
    RunMove(board);
    // Player 1, a computer, now moves, so the idle tick plays for it and starts the wave.
    board.Tick();
    EXPECT_EQ(board.phase(), GamePhase::MoveWave);  // the computer played
    EXPECT_EQ(board.currentPlayer(), 1);
}

TEST(BoardConfig, Validation) {
    BoardConfig good = testing::LevelConfig(2, GameKind::Plain);
    EXPECT_EQ(ValidateBoardConfig(good, GameKind::Plain), "");
    // Every level from 0 to 2 of each of the four kinds must validate.
    for (int level = 0; level < 3; ++level)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(ValidateBoardConfig(testing::LevelConfig(level, GameKind(k)), GameKind(k)), "")
                << level << " " << k;
    struct Case {
        const char* what;
        void (*change)(BoardConfig&);
        GameKind kind;
    } cases[] = {
        {"colours 5", [](BoardConfig& c) { c.colors = 5; }, GameKind::Plain},
        {"colours 0", [](BoardConfig& c) { c.colors = 0; }, GameKind::Plain},
        {"width 0", [](BoardConfig& c) { c.width = 0; }, GameKind::Plain},
        {"height -1", [](BoardConfig& c) { c.height = -1; }, GameKind::Plain},
        {"too narrow", [](BoardConfig& c) { c.width = 5; }, GameKind::Plain},
        {"grid width 0", [](BoardConfig& c) { c.gridWidth = 0; }, GameKind::Plain},
        {"grid height nan", [](BoardConfig& c) { c.gridHeight = std::nan(""); }, GameKind::Plain},
        {"cell width 0", [](BoardConfig& c) { c.cellWidth = 0; }, GameKind::Plain},
        {"off screen", [](BoardConfig& c) { c.left = 500; }, GameKind::Plain},
        {"over the buttons", [](BoardConfig& c) { c.left = 60; }, GameKind::Plain},
        {"landmass 100", [](BoardConfig& c) { c.landmass = 100; }, GameKind::FixedIslands},
        {"landmass without seeds",
         [](BoardConfig& c) {
             c.landmass = 10;
             c.islands = 0;
         },
         GameKind::GrowingIslands},
        {"negative seeds", [](BoardConfig& c) { c.islands = -1; }, GameKind::ChangingIslands},
    };
    for (const Case& c : cases) {
        BoardConfig config = testing::LevelConfig(2, c.kind);
        c.change(config);
        EXPECT_NE(ValidateBoardConfig(config, c.kind), "") << c.what;
    }
    // What the configuration error names.
    struct Message {
        const char* what;
        int width, height;
        const char* message;
    } messages[] = {
        {"width 2e9", 2000000000, 19, "the board width or height is out of range"},
        {"height 2e9", 19, 2000000000, "the board width or height is out of range"},
        {"width 0", 0, 19, "the board width and height must be positive"},
        {"height -5", 19, -5, "the board width and height must be positive"},
    };
    for (const Message& m : messages) {
        BoardConfig config = testing::LevelConfig(2, GameKind::Plain);
        config.width = m.width;
        config.height = m.height;
        EXPECT_EQ(ValidateBoardConfig(config, GameKind::Plain), m.message) << m.what;
    }
    ScriptedRandomSource random;
    // A zero width fails validation inside the constructor, which throws before dealing.
    EXPECT_THROW({ BoardModel b(SmallConfig(0, 5), random); }, std::invalid_argument);
    EXPECT_EQ(SectionName(GameKind::GrowingIslands, 1), "honeycombdx_expert");
}

}  // namespace
}  // namespace rules
