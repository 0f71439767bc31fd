/*
 * Tests CHoneyComb on a real OEngine shown in a test window, with cell, misc and button pictures
 * written to a data folder and loaded through BoardPictureSets. Make writes a board section into
 * the shared configuration document and builds the board through MakeHoneyComb with a chosen
 * random source; MakeBoardA then loads the fixed 5 x 5 field kFieldA. Step ticks the screen and
 * then the board, so clip frames advance before the rules read them. Checks compare each cell's
 * clip with its model state, the counters' digits, button visibility and the sounds the headless
 * audio records.
 */
#include "rules/board/honey_comb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/clip/clip_testing.h"
#include "engine/random/main_random.h"
#include "engine/screen/screen_testing.h"
#include "engine/sound/sound.h"
#include "platform/audio_testing.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "rules/board/honey_comb_testing.h"
#include "rules/board/honey_comb_variants.h"
#include "rules/model/board_config_testing.h"
#include "toolkit/clip_num.h"

namespace {

using boardtest::Shown;
using boardtest::ShownBy;
using rules::GameKind;

// Every cell picture the data folder writes has this many frames.
constexpr int kFrames = 8;

// The digits a counter shows (animation d shows digit d).
int CounterValue(const AClipNum* counter) {
    // For example, digit animations 0, 0, 0, 7 read as 7.
    int v = 0;
    for (const OClip* d : counter->digits) v = v * 10 + d->currentAnim;
    return v;
}

// An 11 x 11 board of pitch 20 in the middle of the screen.
rules::BoardConfig WaveConfig() {
    rules::BoardConfig c = rules::testing::SmallConfig(11, 11);
    c.left = 200;
    c.top = 100;
    return c;
}

OConfig SavedDoc(const std::string& field, int player = 0, int state = 0) {
    // For example, field "[3 4]" with the defaults gives an xgame section with field=[3 4],
    // player=0 and state=0, one key per line.
    OConfig doc;
    doc.ParseString("xgame = {\n\tfield=" + field + "\n\tplayer=" + std::to_string(player) +
                    "\n\tstate=" + std::to_string(state) + "\n}\n");
    return doc;
}

std::string FieldText(const std::vector<int>& v) {
    // {3, 4} gives "[3 4]": values separated by single spaces.
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? " " : "") + std::to_string(v[i]);
    return s + "]";
}

class BoardScreenTest : public screentest::WindowFixture {
  protected:
    void SetUp() override {
        // The pictures are written and loaded before the screen is built, and the screen must show
        // in slot for the test to go on.
        WindowFixture::SetUp();
        headless::ResetAudio();
        folder.WriteAll(kFrames);
        sets.Load(folder.path());
        screen = std::make_unique<OEngine>(&window, 0, 0, 800, 600);
        screen->redrawMode = OEngine::kRedrawDirty;
        ASSERT_TRUE(screen->Show(&slot));
    }
    void TearDown() override {
        // The board goes before the screen, since its destructor removes its clips and controls
        // from that screen.
        board.reset();
        screen.reset();
        gSound.UnloadSound(-1);
        headless::ResetAudio();
    }

    void Make(GameKind kind, const rules::BoardConfig& c, RandomSource& random, bool computer0 = false,
              bool computer1 = false, bool withPictures = true) {
        board.reset();
        const std::string section = rules::SectionName(kind, 0);
        // The section is written into the shared document under the kind's level-0 name before the
        // board reads it.
        boardtest::PutSection(config, section, c);
        std::vector<OClip*> none;
        // With withPictures false every list is empty, as when all picture files are missing.
        board = MakeHoneyComb(static_cast<int>(kind), screen.get(), withPictures ? sets.LevelCells(0) : none,
                              withPictures ? sets.Misc() : none, withPictures ? sets.Buttons() : none,
                              &config, section, computer0, computer1, &random);
        // Any configuration error stops the test here.
        ASSERT_TRUE(board->ConfigError().empty()) << board->ConfigError();
    }
    // The 5 x 5 board of kFieldA, player 0 to move, draws from `scripted`.
    void MakeBoardA();
    // The board screen's order: the screen ticks and redraws, then the rules step.
    void Step() {
        screen->Tick(30);
        board->Tick();
    }
    // State reads the model's cell; ClipOf reads the cell's current clip on the screen.
    const rules::CellState& State(int i) const { return board->model()->cells()[static_cast<size_t>(i)]; }
    OClip* ClipOf(int i) const { return board->cells()[static_cast<size_t>(i)]->currentClip(); }
    bool AllStopped() const {
        for (const auto& c : board->cells())
            if (c && c->currentClip() && !c->currentClip()->stopped) return false;
        return true;
    }
    // Every cell clip shows the picture and frame of its state.
    void ExpectMirrors(const char* where) const {
        // Cells outside the hexagon have no CCell and are skipped; a cell whose state holds a
        // pending clone must hold one too, and the other way round.
        for (size_t i = 0; i < board->cells().size(); ++i) {
            const auto& cell = board->cells()[i];
            if (!cell) continue;
            const rules::CellState& s = board->model()->cells()[i];
            ASSERT_EQ(ShownBy(cell->currentClip()), (Shown{s.picture, s.frame})) << where << " cell " << i;
            ASSERT_EQ(cell->colour(), s.colour) << where << " cell " << i;
            ASSERT_EQ(cell->pendingClip() != nullptr, s.pendingClip != 0) << where << " cell " << i;
        }
    }
    // A clip file with one animation loads as plain frames.
    static int FrameZeroAction(const OClip* clip) {
        // Empty frames mean the clip kept its animation, so frame 0 of the first animation is read
        // instead.
        const OClip& c = clip->frames.empty() ? *clip->animations.at(0) : *clip;
        return c.frames.at(0)->frameAction;
    }

    ScriptedRandomSource scripted;
    boardtest::DataFolder folder;
    BoardPictureSets sets;
    OConfig config;
    OEngine* slot = nullptr;
    std::unique_ptr<OEngine> screen;
    std::unique_ptr<CHoneyComb> board;
};

// W = H = 5, zones at 10 and 14: a mixed pocket {0, 1} touching only player 0's new territory.
const std::vector<int> kFieldA = {3, 4, 2, -1, -1, 2, 2,  2, 5, -1, 0,  5, 4,
                                  3, 1, 3, 4,  5,  3, -1, 4, 5, 4,  -1, -1};

// The board is first dealt from scripted, then replaced by kFieldA through LoadState, which
// rebuilds every cell.
void BoardScreenTest::MakeBoardA() {
    rules::BoardConfig c = rules::testing::SmallConfig(5, 5);
    c.left = 200;
    c.top = 100;
    Make(GameKind::Plain, c, scripted);
    OConfig doc = SavedDoc(FieldText(kFieldA));
    ASSERT_TRUE(board->LoadState(doc)) << board->LoadError();
}

TEST_F(BoardScreenTest, ConstructionLaysOutCellsButtonsMarkerAndCounters) {
    LcgRandomSource random(7);
    Make(GameKind::Plain, rules::testing::LevelConfig(0, GameKind::Plain), random);
    const rules::BoardModel& m = *board->model();
    const auto& g = m.geometry();
    int cells = 0;
    for (int i = 0; i < g.size(); ++i) {
        const auto& cell = board->cells()[static_cast<size_t>(i)];
        // Exactly the hexagon's cells get a CCell; each clip sits at the geometry's position at
        // depth -10, stopped.
        ASSERT_EQ(cell != nullptr, g.InHexagon(i)) << i;
        if (!cell) continue;
        ++cells;
        double x = 0, y = 0;
        g.CellPosition(i, &x, &y);
        EXPECT_DOUBLE_EQ(cell->currentClip()->x, x);
        EXPECT_DOUBLE_EQ(cell->currentClip()->y, y);
        EXPECT_DOUBLE_EQ(cell->currentClip()->z, -10.0);
        EXPECT_TRUE(cell->currentClip()->stopped);
    }
    EXPECT_EQ(cells, 91);
    ExpectMirrors("dealt");
    // Territories show their territory look.
    for (int p = 0; p < 2; ++p)
        EXPECT_EQ(ShownBy(ClipOf(g.ZoneCell(p))).picture, m.ColorAt(g.ZoneCell(p)) + 7);
    ASSERT_EQ(board->playerZones().size(), 2u);
    // With 11 columns the start cells are 5 * 11 = 55 and 6 * 11 - 1 = 65.
    EXPECT_EQ(board->playerZones()[0].cell, 5 * 11);
    EXPECT_EQ(board->playerZones()[1].cell, 6 * 11 - 1);

    ASSERT_EQ(board->colorButtons().size(), 12u);
    const double xs[12] = {9, 25, 37, 52, 66, 81, 763, 748, 733, 718, 704, 689};
    for (int b = 0; b < 12; ++b) {
        const OClipButton* button = board->colorButtons()[static_cast<size_t>(b)];
        ASSERT_NE(button, nullptr);
        EXPECT_DOUBLE_EQ(button->x, xs[b]);
        EXPECT_DOUBLE_EQ(button->z, -20.0);
        EXPECT_TRUE(button->pixelExact);
        // Button b's visibility follows whether colour b % 6 is free.
        EXPECT_EQ(button->visible, m.IsColorFree(b % 6)) << b;
    }
    ASSERT_EQ(board->turnMarkers().size(), 1u);
    EXPECT_DOUBLE_EQ(board->turnMarkers()[0]->x, 10.0);
    EXPECT_DOUBLE_EQ(board->turnMarkers()[0]->y, 470.0);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(CounterValue(board->scoreCounter(p)), m.TerritorySize(p));
        EXPECT_DOUBLE_EQ(board->scoreCounter(p)->digits[0]->x, p == 0 ? 20.0 : 675.0);
        EXPECT_DOUBLE_EQ(board->scoreCounter(p)->digits[0]->y, 529.0);
    }
    EXPECT_EQ(board->moves(), 0);

    // The destructor takes every clip and control it added back out of the screen.
    board.reset();
    EXPECT_TRUE(screen->Clips().empty());
    EXPECT_TRUE(screen->Controls().empty());
}

TEST_F(BoardScreenTest, ABoardOfTheMainSequenceDealsFromTheClocksMillisecondWhateverWasDrawnBefore) {
    // The draws stand for a save's filler bytes between start-up and the deal.
    auto deal = [&](int drawsBefore) {
        board.reset();
        SeedMainRandom(7);
        for (int i = 0; i < drawsBefore; ++i) MainRandom().Next();
        // Whatever 0, 7 or 1 draws came before, the constructor reseeds the main sequence from
        // this clock value, so all three deals give the same colours.
        headless::SetSystemTime(123'456);
        const std::string section = rules::SectionName(GameKind::Plain, 0);
        boardtest::PutSection(config, section, rules::testing::SmallConfig(9, 9));
        // A null random source makes the board use the main sequence.
        board = MakeHoneyComb(0, screen.get(), sets.LevelCells(0), sets.Misc(), sets.Buttons(), &config,
                              section, false, false, nullptr);
        std::vector<int> colours;
        for (const rules::CellState& c : board->model()->cells()) colours.push_back(c.colour);
        return colours;
    };
    const std::vector<int> plain = deal(0);
    EXPECT_EQ(deal(7), plain);
    EXPECT_EQ(deal(1), plain);
}

TEST_F(BoardScreenTest, RefusedSectionsReportAConfigurationErrorAndDoNothing) {
    struct Case {
        const char* name;
        void (*change)(rules::BoardConfig&);
    };
    // Each case breaks one field of an otherwise valid level-0 section.
    const Case cases[] = {
        {"five colours", [](rules::BoardConfig& c) { c.colors = 5; }},
        {"no width", [](rules::BoardConfig& c) { c.width = 0; }},
        {"no pitch", [](rules::BoardConfig& c) { c.gridWidth = 0; }},
        {"off the screen", [](rules::BoardConfig& c) { c.left = 700; }},
        {"under the buttons", [](rules::BoardConfig& c) { c.top = 380; }},
    };
    for (const Case& c : cases) {
        rules::BoardConfig bc = rules::testing::LevelConfig(0, GameKind::Plain);
        c.change(bc);
        boardtest::PutSection(config, "honeycomb_novice", bc);
        LcgRandomSource random(1);
        CHoneyComb b(screen.get(), sets.LevelCells(0), sets.Misc(), sets.Buttons(), &config,
                     "honeycomb_novice", 2, 1, false, false, &random);
        // The message names the section; the board builds no cells and adds nothing to the screen.
        EXPECT_NE(b.ConfigError().find("honeycomb_novice"), std::string::npos) << c.name;
        EXPECT_TRUE(b.cells().empty()) << c.name;
        EXPECT_TRUE(screen->Clips().empty()) << c.name;
        // Every operation still runs and answers neutrally: no play, no score, nothing saved, no
        // load.
        b.Tick();
        EXPECT_FALSE(b.OnBoardClick(300, 200));
        b.PreviewButton(nullptr);
        EXPECT_FALSE(b.IsGameOver());
        EXPECT_EQ(b.GetScore(), 0);
        OConfig doc;
        b.SaveState(doc);
        EXPECT_TRUE(doc.GetValues().empty());
        EXPECT_FALSE(b.LoadState(doc));
    }
    // A section that is missing altogether.
    LcgRandomSource random(1);
    // A section absent from the document reads every key as 0 and is refused too.
    CHoneyComb missing(screen.get(), sets.LevelCells(0), sets.Misc(), sets.Buttons(), &config,
                       "honeycomb_other", 2, 1, false, false, &random);
    EXPECT_FALSE(missing.ConfigError().empty());
}

TEST_F(BoardScreenTest, WaveReachesEachCellOnItsStepForEveryStyle) {
    // Everything but the two start cells has colour 1: player 0 playing 1 marks the whole board but player
    // 1's start cell. Cell 79 (col 2, two rows below the middle) lies dx = 60, dy = 34.64 from the start;
    // cell 60 (col 5 of the middle row) 100 px right of it. Radius after t steps: 5t + 0.02t(t - 1).
    struct Case {
        int style, cell, firstStep;
    };
    const Case cases[] = {
        {0, 79, 14}, {1, 79, 12}, {2, 79, 7},  {3, 79, 1},  {4, 79, 14},
        {5, 79, 18}, {6, 79, 11}, {7, 79, 15}, {1, 60, 19}, {3, 60, 1},
    };
    for (const Case& c : cases) {
        ScriptedRandomSource random;
        Make(GameKind::Plain, WaveConfig(), random);
        const auto& g = board->model()->geometry();
        // -1 marks indices outside the hexagon in the saved field; the start cells get colours 0
        // and 2, so colour 1 belongs to neither.
        std::vector<int> field(static_cast<size_t>(g.size()), -1);
        for (int i = 0; i < g.size(); ++i)
            if (g.InHexagon(i)) field[static_cast<size_t>(i)] = 1;
        field[static_cast<size_t>(g.ZoneCell(0))] = 0;
        field[static_cast<size_t>(g.ZoneCell(1))] = 2;
        OConfig doc = SavedDoc(FieldText(field));
        ASSERT_TRUE(board->LoadState(doc)) << board->LoadError();
        // Style by a draw of 8; style 7's jitter (a draw of 200) is then 7 for every cell: 207 gives both.
        random.Reset({c.style == 7 ? 207 : c.style});
        // Button 1 plays colour 1 for player 0.
        ASSERT_TRUE(board->OnColorButton(board->colorButtons()[1]));
        ASSERT_EQ(board->model()->wave().style, c.style);
        // Until firstStep the cell shows picture 1 frame 0, then frame 1. The cell lies sqrt(60^2
        // + 34.64^2) = 69.28 px away; with the formula above, step 13 gives 65 + 3.12 = 68.12 and
        // step 14 gives 70 + 3.64 = 73.64, matching style 0's step 14.
        for (int t = 1; t < c.firstStep; ++t) {
            Step();
            ASSERT_EQ(ShownBy(ClipOf(c.cell)), (Shown{1, 0})) << "style " << c.style << " step " << t;
        }
        Step();
        EXPECT_EQ(ShownBy(ClipOf(c.cell)), (Shown{1, 1})) << "style " << c.style << " step " << c.firstStep;
        ExpectMirrors("wave");
    }
}

TEST_F(BoardScreenTest, MoveEndsOneStepAfterTheLastFlipAndOnlyThenTheDisplayChanges) {
    MakeBoardA();
    if (HasFatalFailure()) return;
    scripted.Reset({3});  // every marked cell flips from the first step
    ASSERT_TRUE(board->OnColorButton(board->colorButtons()[8]));  // the right column plays for player 0 too
    for (const auto& cell : board->cells()) {
        if (!cell) continue;
        // OnMoveAnimationStarted gave every clip a stop action on frame 0.
        EXPECT_EQ(FrameZeroAction(cell->currentClip()), kFrameStop) << "stop action at move start";
    }
    // During the eight flip steps the marker stays with player 0, and player 0's counter still
    // shows 1.
    for (int t = 0; t < kFrames; ++t) {
        Step();
        EXPECT_DOUBLE_EQ(board->turnMarkers()[0]->x, 10.0) << t;
        EXPECT_EQ(CounterValue(board->scoreCounter(0)), 1) << t;
    }
    // The seven absorbed cells rest on picture 9, the territory look of colour 2, at frame 0.
    for (int i : {0, 1, 2, 5, 6, 7, 10}) EXPECT_EQ(ShownBy(ClipOf(i)), (Shown{2 + 7, 0})) << i;
    EXPECT_EQ(board->phase(), rules::GamePhase::MoveWave);
    // One step after the last flip the move ends: the marker moves to player 1's x of 730, player
    // 0's counter shows its 7 cells, colour 2's button hides and the move count is 1.
    Step();
    EXPECT_EQ(board->phase(), rules::GamePhase::AwaitingMove);
    EXPECT_DOUBLE_EQ(board->turnMarkers()[0]->x, 730.0);
    EXPECT_EQ(CounterValue(board->scoreCounter(0)), 7);
    EXPECT_EQ(CounterValue(board->scoreCounter(1)), 1);
    EXPECT_FALSE(board->colorButtons()[2]->visible);
    EXPECT_TRUE(board->colorButtons()[0]->visible);
    EXPECT_EQ(board->moves(), 1);
    ExpectMirrors("after the move");
}

TEST_F(BoardScreenTest, HoverPreviewLoopsExactlyTheAbsorbedCells) {
    MakeBoardA();
    if (HasFatalFailure()) return;
    // Button 2 previews colour 2.
    board->PreviewButton(board->colorButtons()[2]);
    // Playing 2 absorbs {2, 5, 6, 7}; the captured pocket {0, 1} is not previewed.
    const std::set<int> absorbed = {2, 5, 6, 7};
    for (size_t i = 0; i < board->cells().size(); ++i) {
        const auto& cell = board->cells()[i];
        if (!cell) continue;
        const bool in = absorbed.count(static_cast<int>(i)) != 0;
        // Absorbed cells run with a next-frame action on frame 0; all others stay stopped with a
        // stop action.
        EXPECT_EQ(!cell->currentClip()->stopped, in) << i;
        EXPECT_EQ(FrameZeroAction(cell->currentClip()), in ? kFrameNext : kFrameStop) << i;
    }
    for (int t = 0; t < 5; ++t) Step();
    EXPECT_EQ(ShownBy(ClipOf(5)), (Shown{2, 1})) << "the preview runs the picture";
    // Cell 0, in the captured pocket, keeps picture 3 frame 0.
    EXPECT_EQ(ShownBy(ClipOf(0)), (Shown{3, 0}));
    // Off the buttons: the running pictures halt when they come back to frame 0.
    board->PreviewButton(nullptr);
    // Steps are counted until every clip has stopped, at most 100; the wrap back to frame 0 takes
    // more than 10 here.
    int t = 0;
    while (!AllStopped() && t < 100) Step(), ++t;
    EXPECT_TRUE(AllStopped());
    for (int i : absorbed) EXPECT_EQ(ShownBy(ClipOf(i)).frame, 0) << i;
    EXPECT_GT(t, 10);
}

TEST_F(BoardScreenTest, WaveWaitsForRunningPreviewsToRest) {
    MakeBoardA();
    if (HasFatalFailure()) return;
    board->PreviewButton(board->colorButtons()[2]);
    for (int t = 0; t < 6; ++t) Step();
    ASSERT_NE(ShownBy(ClipOf(5)).frame, 0);
    scripted.Reset({3});
    ASSERT_TRUE(board->OnColorButton(board->colorButtons()[2]));
    int waited = 0;
    // AllStopped is read between the screen's tick and the board's, the same moment at which the
    // board checks whether its clips rest.
    for (; waited < 100; ++waited) {
        screen->Tick(30);
        const bool rest = AllStopped();
        board->Tick();
        // The first step with a positive radius is the wave's start; by then every clip must have
        // been at rest.
        if (board->model()->wave().radius > 0) {
            EXPECT_TRUE(rest) << "the wave started while a preview ran";
            break;
        }
    }
    EXPECT_GT(waited, 0);
    // The flip starts from frame 0, so after the first wave step the absorbed cells show frame 1.
    for (int i : {2, 5, 6, 7})
        EXPECT_EQ(ShownBy(ClipOf(i)), (Shown{2, 1})) << "flip from frame 0, cell " << i;
    int t = 0;
    while (board->phase() != rules::GamePhase::AwaitingMove && t < 100) Step(), ++t;
    EXPECT_EQ(CounterValue(board->scoreCounter(0)), 7);
    ExpectMirrors("after the move");
}

TEST_F(BoardScreenTest, APreviewThatNeverReturnsToFrameZeroHoldsTheWaveOnlySoLong) {
    // Plain picture 2 jumps from its last frame back to frame 1, never to frame 0.
    sets.LevelCells(0)[2]->SetFrameScript(kFrameGoto, 1, -1, kFrames - 1, 0);
    MakeBoardA();
    if (HasFatalFailure()) return;
    board->PreviewButton(board->colorButtons()[2]);
    for (int t = 0; t < 6; ++t) Step();
    scripted.Reset({3});
    ASSERT_TRUE(board->OnColorButton(board->colorButtons()[2]));
    int t = 0;
    while (board->model()->wave().radius == 0 && t < 1000) Step(), ++t;
    // The wave starts after exactly kMaxPreviewWaitTicks steps, when the board forces the clips to
    // frame 0 itself.
    EXPECT_EQ(t, CHoneyComb::kMaxPreviewWaitTicks);
    while (board->phase() != rules::GamePhase::AwaitingMove && t < 1000) Step(), ++t;
    EXPECT_EQ(board->phase(), rules::GamePhase::AwaitingMove);
    ExpectMirrors("after the move");
}

// Distinct effect lengths, so that the captured play requests tell the effects apart.
class RecordedSoundTest : public BoardScreenTest {
  protected:
    void SetUp() override {
        BoardScreenTest::SetUp();
        // Sounds 2, 3 and 4 are written as WAV files of different sizes and loaded under their
        // ids; sizeOf maps each file's byte size back to its id.
        for (int id : {2, 3, 4}) {
            const auto file = folder.path() / ("i" + std::to_string(id) + ".wav");
            const auto bytes = soundtest::ConstantWav(1000, 100 * id);
            std::FILE* f = std::fopen(file.string().c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
            ASSERT_TRUE(gSound.LoadSound(id, file.string()));
            sizeOf[bytes.size()] = id;
        }
    }
    // The effects played so far, in order.
    std::vector<int> Played() const {
        std::vector<int> out;
        // Only calls of the form "playsound <bytes>" with a known size count; any other call is
        // skipped.
        for (const std::string& call : headless::SoundCalls()) {
            size_t bytes = 0;
            if (std::sscanf(call.c_str(), "playsound %zu", &bytes) == 1 && sizeOf.count(bytes))
                out.push_back(sizeOf.at(bytes));
        }
        return out;
    }
    std::map<size_t, int> sizeOf;
};

TEST_F(RecordedSoundTest, WholeComputerGamesOfEveryKindMirrorTheModelAndSoundEachMove) {
    for (int kind = 0; kind < 4; ++kind) {
        headless::ResetAudio();
        LcgRandomSource random(100 + kind);
        // Both players are the computer, so the game runs on ticks alone, up to 20000.
        Make(static_cast<GameKind>(kind), rules::testing::LevelConfig(0, static_cast<GameKind>(kind)), random,
             true, true);
        const int before = static_cast<int>(Played().size());
        int ticks = 0;
        while (!board->IsGameOver() && ticks < 20000) {
            Step();
            ++ticks;
            ExpectMirrors("game");
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(board->IsGameOver()) << "kind " << kind;
        const rules::BoardModel& m = *board->model();
        // Between them the two territories cover at least every playable cell.
        EXPECT_GE(m.TerritorySize(0) + m.TerritorySize(1), m.playableTotal());
        for (int p = 0; p < 2; ++p) EXPECT_EQ(CounterValue(board->scoreCounter(p)), m.TerritorySize(p));
        EXPECT_EQ(board->GetScore(), m.TerritorySize(0));
        const std::vector<int> all = Played();
        const std::vector<int> played(all.begin() + before, all.end());
        // One sound per move: effect 2 for even-numbered moves and 3 for odd ones, counting the
        // first move as 0.
        ASSERT_EQ(static_cast<int>(played.size()), m.moves()) << "kind " << kind;
        for (size_t i = 0; i < played.size(); ++i) EXPECT_EQ(played[i], i % 2 == 0 ? 2 : 3) << i;
        EXPECT_TRUE(AllStopped());
    }
}

TEST_F(RecordedSoundTest, RefusedColourSoundsAndChangesNothing) {
    MakeBoardA();
    if (HasFatalFailure()) return;
    double x = 0, y = 0;
    board->CellPosition(10, &x, &y);
    // A press on player 0's own start cell: its colour is not free.
    EXPECT_FALSE(board->OnBoardClick(static_cast<int>(x) + 10, static_cast<int>(y) + 11));
    EXPECT_EQ(Played(), std::vector<int>{4});
    EXPECT_EQ(board->phase(), rules::GamePhase::AwaitingMove);
    EXPECT_EQ(board->currentPlayer(), 0);
    // On the computer's turn presses do nothing, without a sound.
    board->SetComputer(0, true);
    board->CellPosition(0, &x, &y);
    EXPECT_FALSE(board->OnBoardClick(static_cast<int>(x) + 10, static_cast<int>(y) + 11));
    EXPECT_EQ(Played(), std::vector<int>{4});
}

TEST_F(BoardScreenTest, SaveThenRestoreThroughTheDocumentGivesTheSameBoard) {
    for (int kind = 0; kind < 4; ++kind) {
        const GameKind k = static_cast<GameKind>(kind);
        LcgRandomSource first(11 + kind);
        Make(k, rules::testing::LevelConfig(0, k), first, true, true);
        // Play goes on until at least three moves are done and the board awaits a move, at most
        // 2000 steps.
        for (int t = 0;
             t < 2000 && (board->model()->moves() < 3 || board->phase() != rules::GamePhase::AwaitingMove);
             ++t)
            Step();
        ASSERT_EQ(board->phase(), rules::GamePhase::AwaitingMove);
        OConfig saved;
        board->SaveState(saved);
        const std::vector<int> colours = board->model()->MakeArray();
        const int player = board->currentPlayer();
        std::vector<bool> visible;
        for (const OClipButton* b : board->colorButtons()) visible.push_back(b->visible);
        const int counter0 = board->model()->TerritorySize(0), counter1 = board->model()->TerritorySize(1);

        // Through the text form, as the state document keeps it.
        OConfig text;
        ASSERT_EQ(text.ParseString(saved.Serialize()), 0);
        LcgRandomSource second(99 + kind);
        // A fresh board from another seed must take on the saved colours, player, counters and
        // button visibility.
        Make(k, rules::testing::LevelConfig(0, k), second);
        ASSERT_TRUE(board->LoadState(text)) << "kind " << kind << ": " << board->LoadError();
        EXPECT_EQ(board->model()->MakeArray(), colours) << kind;
        EXPECT_EQ(board->currentPlayer(), player);
        EXPECT_EQ(CounterValue(board->scoreCounter(0)), counter0);
        EXPECT_EQ(CounterValue(board->scoreCounter(1)), counter1);
        for (size_t b = 0; b < visible.size(); ++b)
            EXPECT_EQ(board->colorButtons()[b]->visible, visible[b]) << b;
        EXPECT_GE(board->moves(), 1) << "a restored game counts as begun";
        ExpectMirrors("restored");
        // Territory cells show the territory look.
        rules::BoardArray a = board->model()->MakeArray();
        const int zone = board->model()->geometry().ZoneCell(0);
        const int c = a[static_cast<size_t>(zone)];
        // The indices CountRegion sets to kNoCell from player 0's start cell are taken as that
        // territory; each one with a cell must show colour c + 7.
        rules::CountRegion(board->model()->geometry(), a, zone);
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] == rules::kNoCell && board->cells()[i]) {
                ASSERT_EQ(ShownBy(ClipOf(static_cast<int>(i))).picture, c + 7) << i;
            }
    }
}

TEST_F(BoardScreenTest, DamagedSavedDocumentLeavesTheFreshBoardIntact) {
    LcgRandomSource random(5);
    Make(GameKind::GrowingIslands, rules::testing::LevelConfig(0, GameKind::GrowingIslands), random);
    std::vector<const OClip*> clips;
    std::vector<Shown> shown;
    for (const auto& cell : board->cells()) {
        clips.push_back(cell ? cell->currentClip() : nullptr);
        shown.push_back(cell ? ShownBy(cell->currentClip()) : Shown{});
    }
    const std::vector<int> colours = board->model()->MakeArray();
    std::vector<int> good = colours;
    // shortList drops the last value, the long-field case inserts an extra 0 after the opening
    // bracket, and badColour sets the cell after player 0's start cell to 14.
    std::vector<int> shortList(good.begin(), good.end() - 1);
    std::vector<int> badColour = good;
    badColour[static_cast<size_t>(board->model()->geometry().ZoneCell(0)) + 1] = 14;
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"no field", "xgame = {\n\tplayer=1\n}\n"},
        {"short field", "xgame = {\n\tfield=" + FieldText(shortList) + "\n}\n"},
        {"long field", "xgame = {\n\tfield=" + FieldText(good).replace(1, 0, "0 ") + "\n}\n"},
        {"colour 14", "xgame = {\n\tfield=" + FieldText(badColour) + "\n}\n"},
        {"player 2", "xgame = {\n\tfield=" + FieldText(good) + "\n\tplayer=2\n}\n"},
        {"state 3", "xgame = {\n\tfield=" + FieldText(good) + "\n\tstate=3\n}\n"},
        {"seed outside", "xgame = {\n\tfield=" + FieldText(good) + "\n\tislands=[100000]\n}\n"},
        {"not a list", "xgame = {\n\tfield=[1 2 x]\n}\n"},
    };
    for (const auto& c : cases) {
        OConfig doc;
        doc.ParseString(c.text);
        // Each damaged document is refused with a message; the colours, each cell's clip pointer,
        // shown picture and frame, and the move count stay as dealt.
        EXPECT_FALSE(board->LoadState(doc)) << c.name;
        EXPECT_FALSE(board->LoadError().empty()) << c.name;
        EXPECT_EQ(board->model()->MakeArray(), colours) << c.name;
        for (size_t i = 0; i < clips.size(); ++i) {
            const auto& cell = board->cells()[i];
            ASSERT_EQ(cell ? cell->currentClip() : nullptr, clips[i]) << c.name << " " << i;
            ASSERT_EQ(cell ? ShownBy(cell->currentClip()) : Shown{}, shown[i]) << c.name << " " << i;
        }
        EXPECT_EQ(board->moves(), 0) << c.name;
    }
}

TEST_F(BoardScreenTest, MissingPicturesStillPlayAWholeGame) {
    LcgRandomSource random(3);
    Make(GameKind::FixedIslands, rules::testing::LevelConfig(0, GameKind::FixedIslands), random, true, true,
         false);
    // With no pictures the screen holds no clips at all.
    EXPECT_TRUE(screen->Clips().empty());
    for (const auto& cell : board->cells()) EXPECT_TRUE(!cell || !cell->currentClip());
    // Both players are the computer; the game must still end within 20000 steps.
    int ticks = 0;
    while (!board->IsGameOver() && ticks < 20000) Step(), ++ticks;
    EXPECT_TRUE(board->IsGameOver());
    EXPECT_GT(board->moves(), 0);
}

// A cell picture whose own script ends its life loads cleanly; the screen must not delete it under the cell
// that shows it. Player 0 hovers over the buttons and the board (the preview rewrites every cell's script)
// before each move, player 1 is the computer; to the end of a game of every kind, every cell's clip stays
// on the screen.
TEST_F(BoardScreenTest, CellPicturesThatExpireStayWithTheirCellsToTheEndOfTheGame) {
    for (int frames : {1, 2}) {
        board.reset();
        // Every level-0 cell picture becomes an expiring clip of 1 or 2 frames, and the sets are
        // loaded again.
        folder.WriteEveryCellPicture(0, cliptest::ExpiringClip(0x808080, frames));
        sets.Load(folder.path());
        ASSERT_TRUE(sets.LevelCells(0)[0]->HasPictures());
        for (int kind = 0; kind < 4; ++kind) {
            SCOPED_TRACE(testing::Message() << frames << " frames, kind " << kind);
            LcgRandomSource random(40 + kind);
            Make(static_cast<GameKind>(kind), rules::testing::LevelConfig(0, static_cast<GameKind>(kind)),
                 random, false, true);
            for (int t = 0; t < 20000 && !board->IsGameOver(); ++t) {
                Step();
                // Only on player 0's turn while a move is awaited: hover a button, run five steps,
                // leave the buttons, then play the first free colour the board accepts.
                if (board->currentPlayer() != 0 || board->phase() != rules::GamePhase::AwaitingMove) continue;
                const auto& buttons = board->colorButtons();
                // t % buttons.size() moves the hover across the buttons from turn to turn.
                board->PreviewButton(buttons[static_cast<size_t>(t) % buttons.size()]);
                for (int i = 0; i < 5; ++i) Step();
                board->PreviewButton(nullptr);
                Step();
                for (size_t b = 0; b < buttons.size(); ++b)
                    if (board->IsColorFree(static_cast<int>(b % 6)) && board->OnColorButton(buttons[b]))
                        break;
            }
            ASSERT_TRUE(board->IsGameOver());
            EXPECT_GT(board->moves(), 2);
            for (const auto& cell : board->cells()) {
                if (!cell) continue;
                // Every cell's clip must still be on the screen when the game ends.
                ASSERT_TRUE(screentest::OnScreen(*screen, cell->currentClip()));
            }
        }
    }
}

TEST_F(BoardScreenTest, MissingOrDamagedPictureFilesLoadEmpty) {
    // Picture 3 of level 0 is removed, picture 4 cut short by 5 bytes and button 5 removed; each
    // loads as a clip without pictures, the rest load normally.
    std::filesystem::remove(folder.path() / BoardPictureSets::CellPath(0, 3));
    const auto damaged = folder.path() / BoardPictureSets::CellPath(0, 4);
    std::filesystem::resize_file(damaged, std::filesystem::file_size(damaged) - 5);
    std::filesystem::remove(folder.path() / BoardPictureSets::ButtonPath(5));
    BoardPictureSets loaded;
    loaded.Load(folder.path());
    const auto cells = loaded.LevelCells(0);
    ASSERT_EQ(cells.size(), 14u);
    for (int p = 0; p < 14; ++p)
        EXPECT_EQ(cells[static_cast<size_t>(p)]->HasPictures(), p != 3 && p != 4) << p;
    // Level 7 reads the same set as level 2.
    EXPECT_EQ(loaded.LevelCells(7), loaded.LevelCells(2)) << "levels past master read as master";
    EXPECT_FALSE(loaded.Buttons()[5]->HasPictures());
    EXPECT_TRUE(loaded.Misc()[1]->HasPictures());
    EXPECT_EQ(BoardPictureSets::CellPath(2, 13), "clp/set01/subset3/014.clp");
    EXPECT_EQ(BoardPictureSets::MiscPath(1), "clp/set02/002.clp");
    EXPECT_EQ(BoardPictureSets::ButtonPath(0), "clp/set03/001.clp");
}

TEST_F(BoardScreenTest, IslandChangesFlipToThePlainPictures) {
    rules::BoardConfig c = rules::testing::LevelConfig(0, GameKind::ChangingIslands);
    c.skips = 1;
    LcgRandomSource random(21);
    Make(GameKind::ChangingIslands, c, random, true, true);
    // Changing islands builds the CHoneyCombFx variant, which holds two seeds here.
    auto* fx = dynamic_cast<CHoneyCombFx*>(board.get());
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(fx->Seeds().size(), 2u);
    bool sawIslandFlip = false;
    for (int t = 0; t < 3000 && !board->IsGameOver(); ++t) {
        Step();
        ExpectMirrors("island change");
        if (HasFatalFailure()) return;
        if (board->phase() != rules::GamePhase::IslandStep) continue;
        for (size_t i = 0; i < board->cells().size(); ++i) {
            if (!board->cells()[i] || !board->cells()[i]->changing()) continue;
            sawIslandFlip = true;
            // Changing islands flip to the plain look.
            const rules::CellState& s = State(static_cast<int>(i));
            // During an island step each changing cell's target, the pending picture when there is
            // one and the current picture otherwise, must be a plain picture below 7.
            EXPECT_LT(s.pendingPicture >= 0 ? s.pendingPicture : s.picture, 7) << i;
        }
    }
    EXPECT_TRUE(sawIslandFlip);
}

TEST_F(BoardScreenTest, WaveSpeedFieldsAndComputerFlags) {
    LcgRandomSource random(2);
    Make(GameKind::Plain, rules::testing::LevelConfig(0, GameKind::Plain), random, false, true);
    // Level 0's initial wave speed is 5.
    EXPECT_DOUBLE_EQ(board->initialWaveSpeed(), 5.0);
    // SetWaveSpeed sets the wave speed and the initial speed together; -3 then reads as 0.
    board->SetWaveSpeed(2);
    EXPECT_DOUBLE_EQ(board->initialWaveSpeed(), 2.0);
    EXPECT_DOUBLE_EQ(board->waveSpeed(), 2.0);
    board->SetWaveSpeed(-3);
    EXPECT_DOUBLE_EQ(board->initialWaveSpeed(), 0.0) << "a negative game speed would stall the wave";
    EXPECT_FALSE(board->IsComputer(0));
    EXPECT_TRUE(board->IsComputer(1));
    board->SetComputer(0, true);
    EXPECT_TRUE(board->IsComputer(0));
}

}  // namespace
