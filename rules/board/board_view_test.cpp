// What the player sees and hears of the board: the window's pixels, the counters' pictures and the mixer's
// output, frame by frame on the headless back end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/clip/clip_testing.h"
#include "engine/random/main_random.h"
#include "engine/screen/screen_testing.h"
#include "engine/sound/sound.h"
#include "platform/audio_testing.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "rules/board/honey_comb.h"
#include "rules/board/honey_comb_testing.h"
#include "rules/board/honey_comb_variants.h"
#include "rules/model/board_config_testing.h"
#include "rules/model/hex_geometry.h"
#include "rules/model/saved_board.h"
#include "toolkit/clip_num.h"

namespace {

using rules::GameKind;

constexpr int kCellFrames = 8, kDigitFrames = 8;
constexpr int kCellWidth = 20, kCellHeight = 23, kButtonSide = 14;

// Where the colour buttons stand on the 800 x 600 board screen: player 0's column, then player 1's.
constexpr int kButtonPlaces[12][2] = {{9, 376},   {25, 398},  {37, 422},  {52, 445},  {66, 468},  {81, 491},
                                      {763, 376}, {748, 398}, {733, 422}, {718, 445}, {704, 468}, {689, 491}};

// Button picture b, animation a (0 normal, 1 pressed, 2 hover): every pixel a colour of its own, so a
// picture drawn one pixel off matches nowhere.
uint32_t ButtonPixel(int b, int a, int u, int v) {
    return static_cast<uint32_t>(0x80 + b * 4 + a) << 16 | static_cast<uint32_t>(u * 8) << 8 |
           static_cast<uint32_t>(v * 8);
}
uint32_t DigitColour(int digit) {
    return 0x300040u | static_cast<uint32_t>(digit + 1) << 8;
}
// The digit a counter place's picture shows now.
int DigitShownBy(const OClip* place) {
    if (!place || !place->Current()) return -1;
    return static_cast<int>(place->Current()->PixelAt(0, 0) >> 8 & 0xFF) - 1;
}
std::unique_ptr<OBitmap> FrameOf(int w, int h, uint32_t rgb, int action) {
    auto b = cliptest::Solid(w, h, rgb);
    b->frameAction = action;
    return b;
}

class BoardViewTest : public screentest::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Cell picture p, frame f: one colour naming both; past the last frame the picture starts again.
        for (int p = 0; p < rules::kCellPictures; ++p) {
            auto& clip = *cells_.emplace_back(std::make_unique<OClip>());
            for (int f = 0; f < kCellFrames; ++f)
                clip.AddFrame(FrameOf(kCellWidth, kCellHeight, boardtest::CellColour(p, f), kFrameNext));
        }
        misc_.push_back(std::make_unique<OClip>());
        cliptest::AddSolidFrames(*misc_.back(), 1, 12, 12, 0xFFFF00);
        // Digit d rests on d at its first and its last frame and rolls through other digits between.
        auto& digits = *misc_.emplace_back(std::make_unique<OClip>());
        for (int d = 0; d < 10; ++d) {
            OClip* anim = digits.AddAnimation();
            for (int f = 0; f < kDigitFrames; ++f) {
                const bool rest = f == 0 || f == kDigitFrames - 1;
                anim->AddFrame(
                    FrameOf(16, 20, DigitColour(rest ? d : (d + f) % 10), rest ? kFrameStop : kFrameNext));
            }
        }
        for (int b = 0; b < rules::kButtonPictures; ++b) {
            auto& button = *buttons_.emplace_back(std::make_unique<OClip>());
            for (int a = 0; a < 3; ++a) {
                auto bitmap = std::make_unique<OBitmap>();
                ASSERT_TRUE(bitmap->Create(kButtonSide, kButtonSide, 0));
                for (int v = 0; v < kButtonSide; ++v)
                    for (int u = 0; u < kButtonSide; ++u) {
                        uint8_t* p = bitmap->Row(v) + u * 3;
                        const uint32_t rgb = ButtonPixel(b, a, u, v);
                        p[0] = rgb & 0xFF, p[1] = rgb >> 8 & 0xFF, p[2] = rgb >> 16 & 0xFF;
                    }
                button.AddAnimation()->AddFrame(std::move(bitmap));
            }
        }
        screen = std::make_unique<OEngine>(&window, 0, 0, 800, 600);
        screen->redrawMode = OEngine::kRedrawDirty;
        ASSERT_TRUE(screen->Show(&slot_));
    }
    void TearDown() override {
        board.reset();
        screen.reset();
    }

    static std::vector<OClip*> Of(const std::vector<std::unique_ptr<OClip>>& list) {
        std::vector<OClip*> out;
        for (const auto& c : list) out.push_back(c.get());
        return out;
    }
    // A plain W x W board at (200, 100) with pitch 20, both players human, restored to `field` with
    // player 0 to move. Every wave draws style 3: all marked cells flip from the first step.
    void Restore(int side, const std::vector<int>& field) {
        board.reset();
        rules::BoardConfig c = rules::testing::SmallConfig(side, side);
        c.left = 200;
        c.top = 100;
        const std::string section = rules::SectionName(GameKind::Plain, 0);
        boardtest::PutSection(config_, section, c);
        random_.Reset({3});
        board = MakeHoneyComb(0, screen.get(), Of(cells_), Of(misc_), Of(buttons_), &config_, section, false,
                              false, &random_);
        ASSERT_TRUE(board->ConfigError().empty()) << board->ConfigError();
        OConfig doc;
        ASSERT_EQ(doc.ParseString("xgame = {\n\tfield=" + rules::FormatSavedIntList(field) + "\n}\n"), 0);
        ASSERT_TRUE(board->LoadState(doc)) << board->LoadError();
    }
    // Every cell of a side x side board of colour `fill`, but the listed ones.
    static std::vector<int> Field(int side, int fill, const std::vector<std::pair<int, int>>& except) {
        rules::HexGeometry g(side, side, 0, 0, 20, 17, 20, 23);
        std::vector<int> f(static_cast<size_t>(g.size()), -1);
        for (int i = 0; i < g.size(); ++i)
            if (g.InHexagon(i)) f[static_cast<size_t>(i)] = fill;
        for (auto [i, colour] : except) f[static_cast<size_t>(i)] = colour;
        return f;
    }
    // One frame as the board screen runs it: the screen ticks and redraws, then the rules step.
    void Step() {
        screen->Tick(30);
        board->Tick();
    }
    // The pointer moves to a window point; the control under it goes to the preview, as on the board screen.
    void PointAt(int x, int y) { board->PreviewButton(screen->OnMouseMove(x, y)); }
    void PointAtButton(int b) {
        PointAt(kButtonPlaces[b][0] + kButtonSide / 2, kButtonPlaces[b][1] + kButtonSide / 2);
    }
    // The picture and frame the window shows in the middle of cell i.
    boardtest::Shown CellOnScreen(int i) const {
        double x = 0, y = 0;
        board->CellPosition(i, &x, &y);
        const uint32_t rgb = headless::WindowPixels().At(static_cast<int>(x) + kCellWidth / 2,
                                                         static_cast<int>(y) + kCellHeight / 2);
        return {static_cast<int>(rgb >> 16) / 0x10 - 1, static_cast<int>(rgb >> 8 & 0xFF) / 0x10};
    }
    // Of button b's picture a at its place, how many pixels the window shows as the picture has them.
    static int ButtonPixelsOnScreen(int b, int a) {
        const headless::Framebuffer& fb = headless::WindowPixels();
        int matching = 0;
        for (int v = 0; v < kButtonSide; ++v)
            for (int u = 0; u < kButtonSide; ++u)
                matching +=
                    fb.At(kButtonPlaces[b][0] + u, kButtonPlaces[b][1] + v) == ButtonPixel(b % 6, a, u, v);
        return matching;
    }
    // The digits the counter's places show, leftmost first.
    std::string CounterOnScreen(int player) const {
        std::string s;
        for (const OClip* place : board->scoreCounter(player)->digits)
            s += static_cast<char>('0' + DigitShownBy(place));
        return s;
    }
    std::string Territory(int player) const {
        const std::string v = std::to_string(board->model()->TerritorySize(player));
        return std::string(4 - std::min<size_t>(4, v.size()), '0') + v;
    }

    std::unique_ptr<OEngine> screen;
    std::unique_ptr<CHoneyComb> board;

  private:
    std::vector<std::unique_ptr<OClip>> cells_, misc_, buttons_;
    ScriptedRandomSource random_;
    OConfig config_;
    OEngine* slot_ = nullptr;
};

// 5 x 5, player 0 on colour 0 at 10, player 1 on colour 1 at 14. Colour 2 would absorb {5, 6}, colour 3
// {15, 16}.
const std::vector<int> kField = {3, 3, 4, -1, -1, 2, 2,  5, 4, -1, 0,  5, 4,
                                 3, 1, 3, 3,  2,  4, -1, 2, 5, 5,  -1, -1};

TEST_F(BoardViewTest, ColourButtonsShowTheirPicturesAtTheirPlaces) {
    // Buttons of the start cells' colours are hidden: three boards with other start colours show each one.
    struct Case {
        int colour0, colour1;
    } cases[] = {{0, 1}, {2, 3}, {4, 5}};
    for (const Case& c : cases) {
        std::vector<int> field = Field(5, c.colour0 == 0 ? 2 : 0, {{10, c.colour0}, {14, c.colour1}});
        Restore(5, field);
        if (HasFatalFailure()) return;
        Step();
        for (int b = 0; b < 12; ++b) {
            const bool hidden = b % 6 == c.colour0 || b % 6 == c.colour1;
            EXPECT_EQ(ButtonPixelsOnScreen(b, 0), hidden ? 0 : kButtonSide * kButtonSide)
                << "button " << b << ", start colours " << c.colour0 << " and " << c.colour1;
        }
    }
}

TEST_F(BoardViewTest, HoverPicturesThePointerLeavesForAnotherButtonGoBackAtOnce) {
    // The pointer rests on the button of colour 2 until its cells {5, 6} run, then moves on. To another
    // colour the cells it no longer previews show frame 0 on the very next frame; to a button of the same
    // colour they keep running.
    struct Case {
        const char* what;
        int to;
        std::vector<int> running, resting;
    } cases[] = {
        {"to colour 3", 3, {15, 16}, {5, 6}},
        {"to colour 2 on the right", 8, {5, 6}, {15, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restore(5, kField);
        if (HasFatalFailure()) return;
        PointAtButton(2);
        for (int t = 0; t < 6; ++t) Step();
        for (int i : {5, 6}) ASSERT_NE(CellOnScreen(i).frame, 0) << "the preview runs cell " << i;
        std::vector<int> before;
        for (int i : c.running) before.push_back(CellOnScreen(i).frame);
        EXPECT_EQ(ButtonPixelsOnScreen(2, 2), kButtonSide * kButtonSide) << "hover picture";

        PointAtButton(c.to);
        Step();
        for (int i : c.resting) {
            EXPECT_EQ(CellOnScreen(i).picture, board->model()->ColorAt(i)) << "cell " << i;
            EXPECT_EQ(CellOnScreen(i).frame, 0) << "cell " << i;
        }
        for (size_t k = 0; k < c.running.size(); ++k) {
            const int i = c.running[k];
            if (before[k] != 0) {
                EXPECT_NE(CellOnScreen(i).frame, 0) << "cell " << i << " kept running";
            }
        }
        if (c.to % 6 != 2) {
            EXPECT_EQ(ButtonPixelsOnScreen(2, 0), kButtonSide * kButtonSide) << "normal picture";
        }
        EXPECT_EQ(ButtonPixelsOnScreen(c.to, 2), kButtonSide * kButtonSide) << "hover picture";
        // The cells just previewed start running from frame 0.
        for (int t = 0; t < 6; ++t) Step();
        for (int i : c.running) EXPECT_NE(CellOnScreen(i).frame, 0) << i;
    }
}

TEST_F(BoardViewTest, ScoreCountersAreSetNotRolledOnRestoreAndAtTheEndOfAMove) {
    // 11 x 11: player 0 holds all but three cells and takes one more by playing 3; the cell of colour 2
    // touches player 1's start cell and stays.
    SeedMainRandom(17);
    Restore(11, Field(11, 0, {{65, 1}, {60, 3}, {64, 2}}));
    if (HasFatalFailure()) return;
    ASSERT_EQ(board->model()->TerritorySize(0), 88);
    auto expectSetFor = [&](const char* when) {
        for (int frame = 0; frame < 4 * kDigitFrames; ++frame) {
            for (int p = 0; p < 2; ++p)
                ASSERT_EQ(CounterOnScreen(p), Territory(p))
                    << when << ", player " << p << ", frame " << frame;
            Step();
        }
    };
    Step();
    expectSetFor("after the restore");
    ASSERT_TRUE(board->OnColorButton(board->colorButtons()[3]));
    for (int t = 0; t < 100 && board->phase() != rules::GamePhase::AwaitingMove; ++t) {
        for (int p = 0; p < 2; ++p)
            ASSERT_EQ(CounterOnScreen(p), p == 0 ? "0088" : "0001") << "during the move";
        Step();
    }
    ASSERT_EQ(board->phase(), rules::GamePhase::AwaitingMove);
    ASSERT_EQ(Territory(0), "0089");
    expectSetFor("at the end of the move");
}

// The effects of a move, each a constant level of its own, played through the mixer as the program does.
class BoardSoundTest : public BoardViewTest {
  protected:
    static constexpr int kTickFrames = audio::kRate * 30 / 1000;
    struct Effect {
        int id;
        int16_t value;
        int frames;
    };
    // Levels of one bit each, so the output tells which effects sound. Player 0's move sound lasts more
    // than two moves.
    static constexpr Effect kEffects[3] = {
        {2, 8192, 40 * kTickFrames}, {3, 4096, 12 * kTickFrames}, {4, 2048, 3 * kTickFrames}};

    void SetUp() override {
        BoardViewTest::SetUp();
        headless::ResetAudio();
        gSound.Start();
        ASSERT_TRUE(gSound.SetDirectSoundMode(true));
        gSound.SetVolume(65535);
        for (const Effect& e : kEffects)
            ASSERT_TRUE(gSound.LoadSound(e.id, dir_.File("i" + std::to_string(e.id) + ".wav",
                                                         soundtest::ConstantWav(e.value, e.frames))));
    }
    void TearDown() override {
        BoardViewTest::TearDown();
        gSound.Shutdown();
        headless::ResetAudio();
    }
    // One frame of the board screen and its 30 ms of sound.
    void Frame() {
        Step();
        const std::vector<float> out = headless::PullAudio(kTickFrames);
        for (size_t i = 0; i < out.size(); i += 2) heard_.push_back(out[i]);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The game asks for effect id now: it sounds from the next frame of output on.
    void Expect(int id) { asked_.push_back({id, static_cast<int>(heard_.size())}); }
    // Each effect sounds from its first request for its length; a request while it sounds changes nothing,
    // a later one plays it again from its start.
    std::vector<float> Expected() const {
        std::vector<float> level(heard_.size(), 0.0f);
        for (const Effect& e : kEffects) {
            int end = -1;
            for (const auto& [id, at] : asked_) {
                if (id != e.id || at < end) continue;
                end = at + e.frames;
                for (int f = at; f < end && f < static_cast<int>(level.size()); ++f)
                    level[static_cast<size_t>(f)] += e.value / 32768.0f;
            }
        }
        return level;
    }
    void ExpectHeardAsAsked() const {
        const std::vector<float> want = Expected();
        ASSERT_EQ(heard_.size(), want.size());
        for (size_t f = 0; f < want.size(); ++f)
            ASSERT_FLOAT_EQ(heard_[f], want[f])
                << "output frame " << f << " (tick " << f / kTickFrames << "): heard " << Sounding(heard_[f])
                << ", wanted " << Sounding(want[f]);
    }
    // The effects whose levels add up to this output.
    static std::string Sounding(float level) {
        std::string s;
        for (const Effect& e : kEffects)
            if (std::lround(level * 32768.0f) & e.value) s += (s.empty() ? "" : " ") + std::to_string(e.id);
        return "{" + s + "}";
    }
    int Heard() const { return static_cast<int>(heard_.size()); }

  private:
    soundtest::TempDir dir_;
    std::vector<float> heard_;
    std::vector<std::pair<int, int>> asked_;
};

TEST_F(BoardSoundTest, MoveSoundsStartOnceOnTheMoveAndRunOnThroughRepeatedRequests) {
    Restore(5, kField);
    if (HasFatalFailure()) return;
    Frames(2);
    const int firstMove = Heard();
    ASSERT_TRUE(board->OnColorButton(board->colorButtons()[2]));
    Expect(2);
    while (board->phase() != rules::GamePhase::AwaitingMove && Heard() < 100 * kTickFrames) Frame();
    Frames(2);
    ASSERT_EQ(board->currentPlayer(), 1);
    ASSERT_TRUE(board->OnColorButton(board->colorButtons()[10]));
    Expect(3);
    while (board->phase() != rules::GamePhase::AwaitingMove && Heard() < 100 * kTickFrames) Frame();
    Frame();
    // Player 0 presses its own start cell twice, the second time while the refusal still sounds.
    double x = 0, y = 0;
    board->CellPosition(10, &x, &y);
    for (int press = 0; press < 2; ++press) {
        EXPECT_FALSE(
            board->OnBoardClick(static_cast<int>(x) + kCellWidth / 2, static_cast<int>(y) + kCellHeight / 2));
        Expect(4);
        Frame();
    }
    // Player 0's next move while its last move's sound still runs.
    ASSERT_LT(Heard(), firstMove + kEffects[0].frames) << "the fixture's sound is too short";
    ASSERT_TRUE(board->OnColorButton(board->colorButtons()[3]));
    Expect(2);
    Frames(60);
    ExpectHeardAsAsked();
}

}  // namespace
