/*
 * Tests the saved-board text forms and a full save and load through BoardModel for each of the
 * four game kinds. Fresh builds a board with a repeatable LCG deal, and PlaySome lets the computer
 * play both sides for a few moves. SaveState writes into a MapKeyValueStore, and LoadState reads
 * it into a board dealt from another seed. The round trip checks that the visible state matches
 * and that saving again gives the same keys. The damage cases check that a refused document leaves
 * the fresh board unchanged and not begun.
 */
#include "rules/model/saved_board.h"

#include <gtest/gtest.h>

#include <functional>

#include "rules/model/board_config_testing.h"
#include "rules/model/board_model.h"
#include "rules/model/changing_island_board.h"
#include "rules/model/growing_island_board.h"

namespace rules {
namespace {

// Covers blanks around a number, hex, a value past the int range, a lone sign, and each way a list
// can be malformed.
TEST(SavedBoard, IntForms) {
    EXPECT_EQ(ParseSavedInt("12"), 12);
    EXPECT_EQ(ParseSavedInt(" -3 "), -3);
    EXPECT_EQ(ParseSavedInt("0x1F"), 31);
    EXPECT_FALSE(ParseSavedInt(""));
    EXPECT_FALSE(ParseSavedInt("1 2"));
    EXPECT_FALSE(ParseSavedInt("99999999999"));
    EXPECT_FALSE(ParseSavedInt("-"));
    EXPECT_EQ(ParseSavedIntList("[ 4   5 ]", 10), (std::vector<int>{4, 5}));
    EXPECT_EQ(ParseSavedIntList("[]", 10), std::vector<int>{});
    EXPECT_FALSE(ParseSavedIntList("[1 2 3]", 2));
    EXPECT_FALSE(ParseSavedIntList("[1 2", 10));
    EXPECT_FALSE(ParseSavedIntList("1 2]", 10));
    EXPECT_FALSE(ParseSavedIntList("[1,2]", 10));
    EXPECT_FALSE(ParseSavedIntList("[1 2] x", 10));
    EXPECT_EQ(FormatSavedIntList({3, 0, -1}), "[3 0 -1]");
}

// Each source is appended to a static vector and never freed during the run, so it stays alive for
// any board built on it.
std::unique_ptr<BoardModel> Fresh(GameKind kind, uint32_t seed) {
    static std::vector<std::unique_ptr<LcgRandomSource>> sources;
    sources.push_back(std::make_unique<LcgRandomSource>(seed));
    return MakeBoardModel(kind, testing::LevelConfig(0, kind), *sources.back());
}

void PlaySome(BoardModel& board, int moves) {
    board.SetComputer(0, true);
    board.SetComputer(1, true);
    // Both sides are computer players until the move count is reached or the game ends; the
    // 20000-tick cap stops the loop even if neither happens.
    for (int t = 0; t < 20000 && board.moves() < moves && !board.IsGameOver(); ++t) board.Tick();
    board.SetComputer(0, false);
    board.SetComputer(1, false);
    // With both players human again, ticks until the board waits for a move, so the save is taken
    // between moves; 2000 ticks is the cap.
    for (int t = 0; t < 2000 && board.phase() != GamePhase::AwaitingMove; ++t) board.Tick();
}

TEST(SavedBoard, RoundTripEveryKind) {
    // k walks kinds 0..3 by cast. Each kind is dealt from seed 11 + k and restored onto a board
    // dealt from 99, so a match cannot come from dealing the same board twice.
    for (int k = 0; k < 4; ++k) {
        const GameKind kind = static_cast<GameKind>(k);
        auto played = Fresh(kind, 11 + k);
        PlaySome(*played, 5);
        MapKeyValueStore doc;
        // A foreign key shows that SaveState leaves other keys of the document alone.
        doc.Set("other.key", "kept");
        played->SaveState(doc);
        EXPECT_EQ(doc.values["other.key"], "kept");
        auto restored = Fresh(kind, 99);
        std::string error;
        ASSERT_TRUE(restored->LoadState(doc, &error)) << k << ": " << error;
        EXPECT_EQ(restored->MakeArray(), played->MakeArray()) << k;
        EXPECT_EQ(restored->currentPlayer(), played->currentPlayer());
        EXPECT_EQ(restored->TerritorySize(0), played->TerritorySize(0));
        EXPECT_EQ(restored->TerritorySize(1), played->TerritorySize(1));
        EXPECT_EQ(restored->playableTotal(), played->playableTotal());
        // The computer's thresholds follow the restored board, not the one dealt before it.
        const Thresholds want = Thresholds::For(restored->playableTotal()), got = restored->thresholds();
        EXPECT_EQ((std::vector<int>{got.t1, got.t2, got.t3, got.t4, got.t5}),
                  (std::vector<int>{want.t1, want.t2, want.t3, want.t4, want.t5}))
            << k;
        // A loaded board counts its moves from 0 yet counts as begun.
        EXPECT_EQ(restored->moves(), 0);
        EXPECT_TRUE(restored->HasBegun());
        for (int c = 0; c < 6; ++c) EXPECT_EQ(restored->IsColorFree(c), played->IsColorFree(c));
        // Territories show the territory look, other cells the plain one.
        BoardArray a = restored->MakeArray();
        // After these two calls, the loop below treats cells that read -1 in a as territory.
        CountRegion(restored->geometry(), a, restored->geometry().ZoneCell(0));
        CountRegion(restored->geometry(), a, restored->geometry().ZoneCell(1));
        for (int i = 0; i < restored->geometry().size(); ++i) {
            if (!restored->HasCell(i)) continue;
            const CellState& cell = restored->cells()[i];
            if (a[i] == -1) {
                // A territory cell's picture is its colour plus 7; colour 2 shows picture 9.
                EXPECT_EQ(cell.picture, cell.colour + 7) << k << " cell " << i;
            }
            EXPECT_FALSE(cell.mark);
        }
        if (kind == GameKind::GrowingIslands) {
            auto& gp = static_cast<GrowingIslandBoard&>(*played);
            EXPECT_EQ(static_cast<GrowingIslandBoard&>(*restored).seeds(), gp.seeds());
            // Growing islands restart their growth count at 0, while changing islands keep the
            // count they had when saved.
            EXPECT_EQ(static_cast<GrowingIslandBoard&>(*restored).movesSinceGrowth(), 0);
        }
        if (kind == GameKind::ChangingIslands) {
            auto& cp = static_cast<ChangingIslandBoard&>(*played);
            auto& cr = static_cast<ChangingIslandBoard&>(*restored);
            EXPECT_EQ(cr.seeds(), cp.seeds());
            EXPECT_EQ(cr.movesSinceChange(), cp.movesSinceChange());
        }
        MapKeyValueStore again;
        restored->SaveState(again);
        // Saving the restored board must give exactly the first document minus the foreign key, so
        // every written key survives load and save unchanged.
        EXPECT_EQ(again.values, [&] {
            auto v = doc.values;
            v.erase("other.key");
            return v;
        }());
    }
}

// After PlayColor the board is mid-move and saves state 1. The restored board still shows player 0
// and passes the turn to player 1 on its first tick.
TEST(SavedBoard, MidMoveSavePassesTheTurnOnTheFirstTick) {
    auto board = Fresh(GameKind::Plain, 5);
    board->SetComputer(1, false);
    int c = 0;
    while (!board->IsColorFree(c)) ++c;
    board->PlayColor(c);
    MapKeyValueStore doc;
    board->SaveState(doc);
    EXPECT_EQ(doc.values["xgame.state"], "1");
    auto restored = Fresh(GameKind::Plain, 6);
    restored->SetComputer(1, false);
    ASSERT_TRUE(restored->LoadState(doc));
    EXPECT_EQ(restored->currentPlayer(), 0);
    restored->Tick();
    EXPECT_EQ(restored->phase(), GamePhase::AwaitingMove);
    EXPECT_EQ(restored->currentPlayer(), 1);
}

TEST(SavedBoard, DamagedSavesLeaveTheFreshBoard) {
    struct Case {
        const char* what;
        GameKind kind;
        void (*damage)(MapKeyValueStore&, const BoardModel&);
    } cases[] = {
        {"missing field", GameKind::Plain,
         [](MapKeyValueStore& d, const BoardModel&) { d.values.erase("xgame.field"); }},
        {"short field", GameKind::Plain,
         [](MapKeyValueStore& d, const BoardModel&) {
             // Cuts off the last value, leaving the list one short of the geometry's size.
             auto& f = d.values["xgame.field"];
             f = f.substr(0, f.rfind(' ')) + "]";
         }},
        {"long field", GameKind::Plain,
         [](MapKeyValueStore& d, const BoardModel&) {
             auto& f = d.values["xgame.field"];
             // Adds one -1 before the ']', one past the size, which the parse cap refuses.
             f = f.substr(0, f.size() - 1) + " -1]";
         }},
        {"garbage field", GameKind::Plain,
         [](MapKeyValueStore& d, const BoardModel&) { d.values["xgame.field"] = "[1 x 2]"; }},
        {"colour 7", GameKind::Plain,
         [](MapKeyValueStore& d, const BoardModel& b) { /* set below */
                                                        (void)d;
                                                        (void)b;
         }},
        {"player 2", GameKind::Plain,
         [](MapKeyValueStore& d, const BoardModel&) { d.values["xgame.player"] = "2"; }},
        {"player text", GameKind::Plain,
         [](MapKeyValueStore& d, const BoardModel&) { d.values["xgame.player"] = "one"; }},
        {"state 3", GameKind::ChangingIslands,
         [](MapKeyValueStore& d, const BoardModel&) { d.values["xgame.state"] = "3"; }},
        {"state 2 on kind 0", GameKind::Plain,
         [](MapKeyValueStore& d, const BoardModel&) { d.values["xgame.state"] = "2"; }},
        {"state 2 on kind 1", GameKind::FixedIslands,
         [](MapKeyValueStore& d, const BoardModel&) { d.values["xgame.state"] = "2"; }},
        {"seed outside", GameKind::GrowingIslands,
         [](MapKeyValueStore& d, const BoardModel&) { d.values["xgame.islands"] = "[10]"; }},
        {"seed far outside", GameKind::ChangingIslands,
         [](MapKeyValueStore& d, const BoardModel&) { d.values["xgame.islands"] = "[100000]"; }},
        {"negative skips", GameKind::ChangingIslands,
         [](MapKeyValueStore& d, const BoardModel&) { d.values["xgame.skips"] = "-5"; }},
    };
    // Rewrites one field value through the same parse and format the code under test uses; 100000
    // is only a cap larger than any board.
    auto setField = [](MapKeyValueStore& d, int index, int value) {
        auto f = *ParseSavedIntList(d.values["xgame.field"], 100000);
        f[index] = value;
        d.values["xgame.field"] = FormatSavedIntList(f);
    };
    auto check = [](const char* what, GameKind kind,
                    const std::function<void(MapKeyValueStore&, const BoardModel&)>& damage) {
        // Source and target are dealt from different seeds, so an unchanged array shows that the
        // refused load wrote nothing.
        auto source = Fresh(kind, 21);
        MapKeyValueStore doc;
        source->SaveState(doc);
        damage(doc, *source);
        auto fresh = Fresh(kind, 22);
        const BoardArray before = fresh->MakeArray();
        std::string error;
        EXPECT_FALSE(fresh->LoadState(doc, &error)) << what;
        EXPECT_FALSE(error.empty()) << what;
        EXPECT_EQ(fresh->MakeArray(), before) << what;
        EXPECT_FALSE(fresh->HasBegun()) << what;
    };
    for (const Case& c : cases)
        if (std::string(c.what) != "colour 7") check(c.what, c.kind, c.damage);
    const auto shape = Fresh(GameKind::Plain, 1);
    const HexGeometry& g = shape->geometry();
    // Column 3, row 3 serves as a cell inside the hexagon, and g.size() - 1 serves as one outside
    // it.
    const int inside = g.ColRowToIndex(3, 3);
    const int z0 = g.ZoneCell(0);
    check("colour 7", GameKind::Plain,
          [&](MapKeyValueStore& d, const BoardModel&) { setField(d, inside, 7); });
    // 14 lies above even the island colour that FixedIslands may store.
    check("colour 14", GameKind::FixedIslands,
          [&](MapKeyValueStore& d, const BoardModel&) { setField(d, inside, 14); });
    // 6 is used as the island colour, which is refused on kinds that do not keep island walls in
    // the field, ChangingIslands included.
    check("island colour on kind 0", GameKind::Plain,
          [&](MapKeyValueStore& d, const BoardModel&) { setField(d, inside, 6); });
    check("island colour on kind 3", GameKind::ChangingIslands,
          [&](MapKeyValueStore& d, const BoardModel&) { setField(d, inside, 6); });
    check("value -2", GameKind::Plain,
          [&](MapKeyValueStore& d, const BoardModel&) { setField(d, inside, -2); });
    // The outside marker -1 is refused inside the hexagon.
    check("-1 inside", GameKind::Plain,
          [&](MapKeyValueStore& d, const BoardModel&) { setField(d, inside, -1); });
    check("cell outside", GameKind::Plain,
          [&](MapKeyValueStore& d, const BoardModel&) { setField(d, g.size() - 1, 2); });
    // Puts an island on player 0's start cell, which the parser refuses even on a kind that allows
    // the island colour.
    check("start cell island", GameKind::FixedIslands,
          [&](MapKeyValueStore& d, const BoardModel&) { setField(d, z0, 6); });
    // A start cell can never hold an island, so on GrowingIslands it fails as a seed.
    check("seed not on island", GameKind::GrowingIslands, [&](MapKeyValueStore& d, const BoardModel&) {
        d.values["xgame.islands"] = "[" + std::to_string(z0) + "]";
    });
}

// Removing the size key shows the parser never reads it; a saved 99 skips must load capped.
TEST(SavedBoard, SizeIsIgnoredAndSkipsAreCapped) {
    auto source = Fresh(GameKind::ChangingIslands, 31);
    MapKeyValueStore doc;
    source->SaveState(doc);
    doc.values.erase("xgame.size");
    doc.values["xgame.skips"] = "99";
    auto fresh = Fresh(GameKind::ChangingIslands, 32);
    ASSERT_TRUE(fresh->LoadState(doc));
    auto& fx = static_cast<ChangingIslandBoard&>(*fresh);
    // The two match only because the saved 99 was cut down to the board's own limit.
    EXPECT_EQ(fx.movesSinceChange(), fx.skips());
}

}  // namespace
}  // namespace rules
