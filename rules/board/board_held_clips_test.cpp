// Every clip the board keeps a pointer to (a cell's first and swapped-in clips, the turn marker, the colour
// buttons, the score counters' digits) stays on the screen whatever its pictures' scripts or its lifetime
// say, through hovers, previews, flips and whole games of every kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/clip/clip_testing.h"
#include "engine/clip/clip_writer.h"
#include "engine/random/random_source.h"
#include "engine/screen/screen_testing.h"
#include "rules/board/honey_comb.h"
#include "rules/board/honey_comb_testing.h"
#include "rules/board/honey_comb_variants.h"
#include "toolkit/clip_num.h"

namespace {

using rules::GameKind;

constexpr int kFrames = 4;
constexpr int kTick = 30;

// A picture set whose every animation has kFrames frames, the expire action on one of them (or on none).
using Fixture = cliptest::EndingCase;

// A swapped-in cell clip runs its own script only at rest on frame 0: its flip selects a frame on every
// tick, and a preview runs only cells that join the mover's territory, which never flipped before.
bool ReachesSwappedIn(const Fixture& fx) {
    return fx.lifetime || fx.expireFrame == 0;
}

// One animation per entry of `looks`, each kFrames solid frames of w x h in that look's colour.
clipfile::ClipWriter Picture(int w, int h, const std::vector<uint32_t>& looks, int expireFrame) {
    clipfile::ClipWriter writer;
    for (uint32_t rgb : looks) {
        auto& anim = writer.AddAnimation();
        for (int f = 0; f < kFrames; ++f) {
            clipfile::ClipFrame frame;
            frame.bitmap = writer.AddSolid(static_cast<uint32_t>(w), static_cast<uint32_t>(h),
                                           rgb + static_cast<uint32_t>(f) * 0x000010);
            frame.colorKey = kFrameKeyNone;
            frame.action = f == expireFrame ? kFrameExpire : kFrameNext;
            anim.push_back(frame);
        }
    }
    return writer;
}

void Write(const std::filesystem::path& folder, const std::string& name, const clipfile::ClipWriter& w) {
    const auto file = folder / name;
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(w.WriteFile(file.string())) << name;
}

void WriteSet(const std::filesystem::path& folder, int expireFrame) {
    for (int p = 0; p < rules::kCellPictures; ++p)
        Write(folder, BoardPictureSets::CellPath(0, p),
              Picture(20, 23, {boardtest::CellColour(p, 0)}, expireFrame));
    Write(folder, BoardPictureSets::MiscPath(0), Picture(12, 12, {0xFFFF00}, expireFrame));
    std::vector<uint32_t> digits;
    for (uint32_t d = 0; d < 10; ++d) digits.push_back(0x000100u * (d + 1));
    Write(folder, BoardPictureSets::MiscPath(1), Picture(16, 20, digits, expireFrame));
    for (uint32_t b = 0; b < static_cast<uint32_t>(rules::kButtonPictures); ++b)
        Write(folder, BoardPictureSets::ButtonPath(static_cast<int>(b)),
              Picture(14, 14, {0x200000u * (b + 1), 0x200001u * (b + 1), 0x200002u * (b + 1)}, expireFrame));
}

// Tells the test about every clip the screen ends, before it deletes it.
class WatchedScreen : public OEngine {
  public:
    using OEngine::OEngine;
    void OnClipRemoved(OClip* clip) override {
        if (onRemoved) onRemoved(clip);
    }
    std::function<void(OClip*)> onRemoved;
};

class HeldBoardClipsTest : public screentest::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        screen = std::make_unique<WatchedScreen>(&window, 0, 0, 800, 600);
        screen->redrawMode = OEngine::kRedrawDirty;
        screen->onRemoved = [this](OClip* c) { ended.push_back(HolderOf(c)); };
        ASSERT_TRUE(screen->Show(&slot));
    }
    void TearDown() override {
        board.reset();
        screen.reset();
    }

    void Make(GameKind kind, int seed) {
        board.reset();
        const std::string section = rules::SectionName(kind, 0);
        config = std::make_unique<OConfig>();
        boardtest::PutSection(*config, section, rules::testing::LevelConfig(0, kind));
        random = std::make_unique<LcgRandomSource>(static_cast<uint32_t>(seed));
        board = MakeHoneyComb(static_cast<int>(kind), screen.get(), sets.LevelCells(0), sets.Misc(),
                              sets.Buttons(), config.get(), section, false, true, random.get());
        ASSERT_TRUE(board->ConfigError().empty()) << board->ConfigError();
        firstClipIds.clear();
        for (const auto& s : board->model()->cells()) firstClipIds.push_back(s.currentClip);
    }

    // Each clip the board points at, with the name of its holder.
    void ForEachHeld(const std::function<void(const char*, OClip*)>& f) const {
        const auto& states = board->model()->cells();
        for (size_t i = 0; i < board->cells().size(); ++i) {
            const auto& cell = board->cells()[i];
            if (!cell || !cell->currentClip()) continue;
            const bool first = states[i].currentClip == firstClipIds[i];
            f(first ? "cell first clip" : "cell swapped-in clip", cell->currentClip());
        }
        for (OClip* m : board->turnMarkers()) f("turn marker", m);
        for (OClipButton* b : board->colorButtons()) f("colour button", b);
        for (int p = 0; p < 2; ++p)
            for (OClip* d : board->scoreCounter(p)->digits) f("score counter digit", d);
    }
    std::string HolderOf(const OClip* c) const {
        std::string name = "a clip no one holds";
        ForEachHeld([&](const char* holder, OClip* held) {
            if (held == c) name = holder;
        });
        return name;
    }

    // The board screen's order (the screen ticks, then the rules), noting which holders' clips were due to
    // end in this tick. Fails at once when the screen ended one, before the board could touch it.
    void Step(const Fixture& fx) {
        ForEachHeld([&](const char* holder, OClip* c) {
            if (fx.lifetime) {
                if (c->lifetime < 0) c->lifetime = 2 * kTick;
                reached[holder] = true;
            } else if (cliptest::ExpireDue(*c, kTick)) {
                reached[holder] = true;
            }
        });
        screen->Tick(kTick);
        ASSERT_TRUE(ended.empty()) << "the screen ended the " << ended.front() << " under its holder";
        board->Tick();
        ExpectOnlyHeldClipsOnScreen();
    }
    // A clip the board let go of (a cell's clip swapped out) has left the screen: the screen holds as many
    // clips as the board does (each held one is on it: the game's end checks that).
    void ExpectOnlyHeldClipsOnScreen() {
        size_t held = 0;
        ForEachHeld([&](const char*, OClip*) { ++held; });
        ASSERT_EQ(screen->Clips().size(), held) << "clips no one holds stay on the screen";
    }
    // False once the screen ended a held clip (the board must not be touched again) or a check failed.
    bool Steps(const Fixture& fx, int n) {
        for (int i = 0; i < n && ended.empty() && !HasFatalFailure(); ++i) Step(fx);
        return ended.empty() && !HasFatalFailure();
    }

    // Player 0 waits, hovers each free colour's button long enough for every previewed picture to run
    // through its frames, leaves, and plays a free colour; player 1 is the computer.
    void PlayGame(const Fixture& fx) {
        for (int t = 0; t < 20000 && !board->IsGameOver(); ++t) {
            if (!Steps(fx, 1)) return;
            if (board->currentPlayer() != 0 || board->phase() != rules::GamePhase::AwaitingMove) continue;
            if (!Steps(fx, 10)) return;
            const auto& buttons = board->colorButtons();
            for (size_t b = 0; b < 6; ++b) {
                if (!buttons[b]->visible) continue;
                const int x = static_cast<int>(buttons[b]->x) + 7, y = static_cast<int>(buttons[b]->y) + 7;
                board->PreviewButton(screen->OnMouseMove(x, y));
                if (!Steps(fx, 5 * kFrames)) return;
            }
            board->PreviewButton(screen->OnMouseMove(400, 5));
            if (!Steps(fx, 2)) return;
            for (size_t b = 0; b < buttons.size(); ++b)
                if (board->IsColorFree(static_cast<int>(b % 6)) && board->OnColorButton(buttons[b])) break;
        }
    }

    OEngine* slot = nullptr;
    std::unique_ptr<WatchedScreen> screen;
    boardtest::DataFolder folder;
    BoardPictureSets sets;
    std::unique_ptr<OConfig> config;
    std::unique_ptr<LcgRandomSource> random;
    std::unique_ptr<CHoneyComb> board;
    std::vector<uint32_t> firstClipIds;
    std::vector<std::string> ended;
    std::map<std::string, bool> reached;
};

TEST_F(HeldBoardClipsTest, NoScriptFrameOrLifetimeEndsAClipTheBoardHolds) {
    const char* holders[] = {"cell first clip", "cell swapped-in clip", "turn marker", "colour button",
                             "score counter digit"};
    for (const Fixture& fx : cliptest::EndingCases(kFrames)) {
        SCOPED_TRACE(fx.name);
        board.reset();
        WriteSet(folder.path(), fx.expireFrame);
        sets.Load(folder.path());
        reached.clear();
        ended.clear();
        for (int kind = 0; kind < 4 && ended.empty(); ++kind) {
            SCOPED_TRACE(testing::Message() << "kind " << kind);
            Make(static_cast<GameKind>(kind), 60 + kind);
            PlayGame(fx);
            if (HasFatalFailure()) return;
            // A clip ended under its holder: the board is dropped unused by the next fixture.
            if (!ended.empty()) break;
            ASSERT_TRUE(board->IsGameOver());
            EXPECT_GT(board->moves(), 2);
            ForEachHeld([&](const char* holder, OClip* c) {
                EXPECT_TRUE(screentest::OnScreen(*screen, c)) << holder;
                if (fx.lifetime) {
                    EXPECT_EQ(c->lifetime, 2 * kTick) << holder << ": a held clip's lifetime stands still";
                }
            });
        }
        if (!ended.empty()) continue;
        // Else the fixture would not test that holder at all.
        for (const char* h : holders) {
            if (ReachesSwappedIn(fx) || std::string(h) != "cell swapped-in clip") {
                EXPECT_TRUE(reached[h]) << "no " << h << " reached its end";
            }
        }
    }
}

}  // namespace
