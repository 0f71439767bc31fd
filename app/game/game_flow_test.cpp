// Whole-program flows: the real main window, start-up and game screen on the headless back end, driven by
// 30 ms ticks and injected input, in a temporary folder that links the generated game data.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "app/dialogs/help_text_wnd.h"
#include "app/game/game_flow_testing.h"
#include "app/game/screenshot_testing.h"
#include "engine/clip/oversized_clip_testing.h"
#include "engine/graphics/jpeg_testing.h"
#include "engine/random/main_random.h"
#include "platform/file_read.h"
#include "rules/board/board_pictures.h"
#include "toolkit/clip_num.h"
#include "toolkit/file_view.h"

namespace {

using gameflow::GameFlow;
namespace fs = std::filesystem;
using platform::EventType;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(GameFlow, FirstStartWritesTheDefaults) {
    ASSERT_FALSE(fs::exists("vrel.dat"));
    Start();
    ASSERT_TRUE(fs::exists("vrel.dat"));
    OConfig doc = StateDocument();
    EXPECT_EQ(doc.GetInt("Game.Options.Sound", -1), 1);
    EXPECT_EQ(doc.GetInt("Game.Options.Music", -1), 1);
    EXPECT_EQ(doc.GetInt("Game.Options.Autosave", -1), 0);
    EXPECT_EQ(doc.GetInt("Game.Options.Level", -1), 0);
    EXPECT_EQ(doc.GetInt("Game.Options.GameKind", -1), 0);
    EXPECT_EQ(doc.GetInt("Game.Options.GameSpeed", -1), 2);
    EXPECT_EQ(doc.GetIntArray("Game.Options.Skins"), (std::vector<int32_t>{23, 16, 18, 29, 3, 6, 13, 19, 2}));
    EXPECT_EQ(doc.GetString("Game.Scores.Table", "x"), "");
    // The screen is built: every tool button exists, and a board was dealt.
    for (OClip* b : {gGame->newGameButton, gGame->exitButton, gGame->demoButton, gGame->fullScreenButton})
        EXPECT_NE(b, nullptr);
    ASSERT_NE(gGame->Board(), nullptr);
    EXPECT_TRUE(gGame->Board()->ConfigError().empty()) << gGame->Board()->ConfigError();
    EXPECT_EQ(headless::Window().width, 800);
    EXPECT_EQ(Close(), 0);
    EXPECT_FALSE(StateDocument().GetString("gamestring", "").empty());
}

// Started in a folder without the game's configuration (another start folder): the message and exit code
// 255, and the folder as it was, whatever state document lies there.
TEST_F(GameFlow, AStartWithoutTheConfigurationWritesNothing) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"no state document", [] {}},
        {"a state document of an earlier run", [this] { SeedStateDocument([](OConfig&) {}); }},
        {"a damaged state document", [] { std::ofstream("vrel.dat", std::ios::binary) << "not a document"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* f : {"vrel.dat", "vrel.dat.bad"}) fs::remove(f);
        c.prepare();
        fs::remove("vrel.cfg");
        // Every entry with its bytes (links as their targets' names).
        auto folder = [] {
            std::map<std::string, std::string> entries;
            for (const auto& e : fs::directory_iterator(".")) {
                const std::string name = e.path().filename().string();
                if (e.is_symlink())
                    entries[name] = "-> " + fs::read_symlink(e.path()).string();
                else
                    entries[name] = ReadBytes(e.path());
            }
            return entries;
        };
        const auto before = folder();
        // The start ends the process, in a child of this one that shares the folder: its exit code, and
        // the message and code its handler saw.
        GTEST_FLAG_SET(death_test_style, "fast");
        EXPECT_EXIT(StartTellingTheFatalMessage(), ::testing::ExitedWithCode(255),
                    "fatal 255: \\[Error loading confiruration\\.\n Please reinstall\\.\\]\n$");
        EXPECT_EQ(folder(), before);
        std::error_code ec;
        fs::create_symlink(fs::path(GH_DATA_DIR) / "vrel.cfg", "vrel.cfg", ec);
        if (ec) fs::copy(fs::path(GH_DATA_DIR) / "vrel.cfg", "vrel.cfg");
        SetFatalHandler([](const std::string& m, int) { FAIL() << "fatal: " << m; });
    }
}

TEST_F(GameFlow, AGamePlayedToItsEndAgainstTheComputer) {
    Start();
    ASSERT_FALSE(gGame->Player1Computer);
    ASSERT_TRUE(gGame->Player2Computer);
    PlayMoves(1000000, 60000);
    ASSERT_TRUE(gGame->Board()->IsGameOver());
    Tick();
    EXPECT_TRUE(gGame->GameOverShown);
    EXPECT_EQ(EffectPlays(1), 1) << "moves " << gGame->MovesMade() << " state "
                                 << static_cast<int>(gGame->Board()->phase()) << " pending "
                                 << int(gNewGameNeeded) << " demo " << gGame->DemoMode;
    EXPECT_EQ(gGame->Score, gGame->Board()->GetScore());
    if (gGameOverWnd) {
        EXPECT_EQ(gActiveScreen.current, gGameOverWnd);
    }
    // No second game-over for the same game.
    Tick(5);
    EXPECT_EQ(EffectPlays(1), 1);
}

TEST_F(GameFlow, AutosaveBringsTheSameBoardBack) {
    Start();
    gGame->Autosave = true;
    PlayMoves(2);
    ASSERT_GE(gGame->MovesMade(), 2);
    Tick(200);  // the computer's answer settles
    const std::string before = BoardText();
    EXPECT_EQ(Close(), 0);
    EXPECT_EQ(StateDocument().GetInt("Game.Options.Autosave", -1), 1);

    Start();
    EXPECT_EQ(BoardText(), before);
    EXPECT_GT(gGame->MovesMade(), 0);  // a restored game counts as begun
}

// Through a reference to the stored fields' own type, the save still stores the board and the load still
// brings it back.
TEST_F(GameFlow, TheStateTypesSaveAndLoadCarryTheBoard) {
    Start();
    gGame->Autosave = true;
    PlayMoves(2);
    Tick(200);
    const std::string board = BoardText();
    TGameState& state = *gGame;
    ASSERT_TRUE(state.SaveSettings());
    EXPECT_EQ(StateDocument().GetString("gamestring", ""), board);
    PlayMoves(gGame->MovesMade() + 2);
    Tick(200);
    ASSERT_NE(BoardText(), board);
    state.LoadSettings(false);
    EXPECT_EQ(BoardText(), board);
}

// A lost display ends the program inside a display call, where no close runs: what the game set to run then
// saves the player's board as a close would, a demonstration ended first. Nothing is set before the window
// is made or after it is gone, when the save would run on a game that no longer exists.
TEST_F(GameFlow, ALostDisplaySavesThePlayersBoard) {
    EXPECT_FALSE(headless::LoseDisplay()) << "a save is set before the window is made";
    Start();
    gGame->Autosave = true;
    PlayMoves(2);
    Tick(200);
    const std::string player = BoardText();
    Click(gGame->demoButton);
    ASSERT_TRUE(gGame->DemoMode);
    Tick(100);
    ASSERT_NE(BoardText(), player) << "the demonstration plays a board of its own";
    ASSERT_TRUE(headless::LoseDisplay());
    EXPECT_EQ(StateDocument().GetString("gamestring", ""), player);
    EXPECT_EQ(Close(), 0);
    EXPECT_FALSE(headless::LoseDisplay()) << "the save outlives the window";
}

TEST_F(GameFlow, AKeyEndsTheDemonstrationAndThePlayersBoardComesBack) {
    Start();
    PlayMoves(1);
    Tick(200);
    const std::string player = BoardText();
    Click(gGame->demoButton);
    ASSERT_TRUE(gGame->DemoMode);
    EXPECT_NE(gGame->leftDemoLabel, nullptr);
    EXPECT_TRUE(gGame->Board()->IsComputer(0));
    EXPECT_TRUE(gGame->Board()->IsComputer(1));
    // The labels blink.
    const bool shown = gGame->leftDemoLabel->visible;
    Tick(25);
    EXPECT_NE(gGame->leftDemoLabel->visible, shown);
    Tick(100);
    Send(EventType::KeyDown, 0, 0, 'A');
    Tick();
    EXPECT_FALSE(gGame->DemoMode);
    EXPECT_EQ(gGame->leftDemoLabel, nullptr);
    EXPECT_EQ(BoardText(), player);
    EXPECT_FALSE(gGame->Board()->IsComputer(0));
}

// Options and Pick game end the demonstration: the dialog opens over the player's game, whose counters the
// window shows under it, and the demonstration's labels are gone.
TEST_F(GameFlow, ADialogThatEndsTheDemonstrationOpensOverThePlayersGame) {
    const struct {
        const char* name;
        OClipButton* AGameWnd::*button;
        OEngine** dialog;
    } cases[] = {
        {"Options", &AGameWnd::optionsButton, &gOptionsWnd},
        {"Pick game", &AGameWnd::pickGameButton, &gPickGameWnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        PlayMoves(1);
        Tick(200);
        const std::string player = BoardText();
        std::vector<int> counts;
        for (int p = 0; p < 2; ++p) counts.push_back(gGame->Board()->model()->TerritorySize(p));
        Click(gGame->demoButton);
        ASSERT_TRUE(gGame->DemoMode);
        // The demonstration's board has taken more ground than the player's game by now.
        for (int t = 0; t < 3000 && gGame->Board()->model()->TerritorySize(0) <= counts[0] + 3; ++t) Tick();
        ASSERT_GT(gGame->Board()->model()->TerritorySize(0), counts[0] + 3);
        Tick(25);  // a blink shows the labels again
        Click(gGame->*c.button);
        ASSERT_EQ(gActiveScreen.current, *c.dialog);
        EXPECT_FALSE(gGame->DemoMode);
        EXPECT_EQ(gGame->leftDemoLabel, nullptr);
        EXPECT_EQ(BoardText(), player);
        const OEngine& dialog = **c.dialog;
        for (int p = 0; p < 2; ++p) {
            AClipNum* counter = gGame->Board()->scoreCounter(p);
            ASSERT_NE(counter, nullptr);
            ASSERT_FALSE(counter->digits.empty());
            for (OClip* digit : counter->digits) {
                // Beside the dialog, not under it.
                ASSERT_TRUE(digit->x + digit->width <= dialog.x || digit->x >= dialog.x + dialog.width ||
                            digit->y + digit->height <= dialog.y || digit->y >= dialog.y + dialog.height);
                EXPECT_EQ(shot::PaintedShare(*gGame, *digit).Fraction(), 1.0) << "player " << p;
            }
        }
        // What shows beside the dialog is the game screen as it now stands, the labels' place included.
        EXPECT_EQ(shot::UncoveredShare(dialog).Fraction(), 1.0);
        PressEsc();
        ASSERT_EQ(gActiveScreen.current, gGame);
        EXPECT_EQ(BoardText(), player);
        Close();
    }
}

TEST_F(GameFlow, StartsAtTheSameMomentWithOtherSystemClocksDealOtherBoards) {
    // Each start at virtual time 0, as a fresh process: the generator has no seed of a previous start.
    auto firstBoard = [&](uint32_t systemMs) {
        headless::SetTime(0);
        headless::SetSystemTime(systemMs);
        SeedMainRandom(1);
        Start();
        const std::string board = BoardText();
        EXPECT_EQ(Close(), 0);
        return board;
    };
    const std::string a = firstBoard(86'400'000), b = firstBoard(86'400'000 + 7919),
                      c = firstBoard(86'400'000);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, c);  // the system clock is what differs, nothing else
}

TEST_F(GameFlow, TheTopStripDragsTheWindow) {
    Start();
    const int x0 = headless::Window().x, y0 = headless::Window().y;
    headless::SetCursor(100, 5);
    Send(EventType::LButtonDown, 100, 5);
    Tick();
    // The pointer moves 30 right and 15 down; the window follows, keeping the pressed point under it.
    headless::SetCursor(130, 20);
    Tick();
    EXPECT_EQ(headless::Window().x, x0 + 30);
    EXPECT_EQ(headless::Window().y, y0 + 15);
    headless::SetCursor(100, 5);
    Tick();
    EXPECT_EQ(headless::Window().x, x0 + 30);
    Send(EventType::LButtonUp, 100, 5);
    headless::SetCursor(140, 40);
    Tick(2);
    EXPECT_EQ(headless::Window().x, x0 + 30);
    EXPECT_EQ(headless::Window().y, y0 + 15);
}

TEST_F(GameFlow, ADialogOpenedDuringAStripDragEndsTheDrag) {
    // The release goes to the dialog, or comes only after it closed; either way the window stays put.
    for (const bool releaseOverTheDialog : {true, false}) {
        Start();
        const int x0 = headless::Window().x, y0 = headless::Window().y;
        headless::SetCursor(100, 5);
        Send(EventType::LButtonDown, 100, 5);
        Tick();
        Press(vk::F1);
        ASSERT_NE(gActiveScreen.current, gGame);
        if (releaseOverTheDialog) {
            Send(EventType::LButtonUp, 100, 5);
            Tick();
        }
        PressEsc();
        ASSERT_EQ(gActiveScreen.current, gGame);
        headless::SetCursor(400, 300);
        Tick(3);
        EXPECT_EQ(headless::Window().x, x0) << releaseOverTheDialog;
        EXPECT_EQ(headless::Window().y, y0) << releaseOverTheDialog;
        if (!releaseOverTheDialog) {
            Send(EventType::LButtonUp, 400, 300);
            Tick();
        }
        Close();
    }
}

// The game's configuration document with some values changed (the link to the generated one is replaced).
void EditConfiguration(const std::vector<std::pair<std::string, int>>& values) {
    std::string text;
    ASSERT_TRUE(LoadEncryptedFile("vrel.cfg", text, kConfigDocumentKey));
    OConfig doc;
    doc.ParseString(text);
    for (const auto& [key, value] : values) ASSERT_TRUE(doc.SetInt(key, value));
    fs::remove("vrel.cfg");
    ASSERT_TRUE(SaveEncryptedFile("vrel.cfg", doc.Serialize(), kConfigDocumentKey));
}

TEST_F(GameFlow, AnUnusableSectionIsToldOnceAndLeavesNoDeadBoard) {
    struct Case {
        const char* section;
        std::vector<std::pair<std::string, int>> values;
        int kind;
        bool playable;  // dealt without its islands; otherwise there is no board at all
    } cases[] = {
        {"honeycombdx_novice",
         {{"honeycombdx_novice.landmass", 99}, {"honeycombdx_novice.skips", 0}},
         2,
         true},
        {"honeycombex_novice", {{"honeycombex_novice.landmass", 99}}, 1, true},
        {"honeycomb_novice", {{"honeycomb_novice.colors", 5}}, 0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        program_.reset();
        program_ = std::make_unique<gameflow::ScratchProgram>("unusable_section_" + std::to_string(n++));
        EditConfiguration(c.values);
        SeedStateDocument([&](OConfig& doc) { doc.SetInt("Game.Options.GameKind", c.kind); });
        const size_t before = headless::MessageBoxes().size();
        Start();
        ASSERT_EQ(gGame->GameKind, c.kind);
        const auto& boxes = headless::MessageBoxes();
        ASSERT_EQ(boxes.size(), before + 1);
        EXPECT_NE(boxes.back().text.find(std::string("Section ") + c.section + ": "), std::string::npos)
            << boxes.back().text;
        EXPECT_NE(boxes.back().text.find("Please reinstall."), std::string::npos) << boxes.back().text;
        if (c.playable) {
            ASSERT_NE(gGame->Board()->model(), nullptr);
            EXPECT_FALSE(gGame->Board()->IsGameOver());
            PlayMoves(4);
            EXPECT_GE(gGame->MovesMade(), 4);
        } else {
            EXPECT_EQ(gGame->Board()->model(), nullptr);
        }
        // The next deal of the same section is not told again.
        Click(gGame->newGameButton);
        Tick(2);
        if (gActiveScreen.current != gGame) PressEnter();  // the restart question
        Tick(2);
        EXPECT_EQ(headless::MessageBoxes().size(), before + 1);
        Close();
    }
}

// Three board cells whose picture is an 11 KB stream of 606 progressive scans over 4096 x 4096 grey: each is
// refused within its first scans, in a line naming its file, and the game screen comes with the others.
TEST_F(GameFlow, CellPicturesCostingMoreWorkThanTheirBytesAreRefusedAndTheGameStarts) {
    OwnPictureFolder();
    const auto jpeg = jpegtest::ManyScans(4096, 1, 606, true);
    ASSERT_LT(jpeg.size(), 12u << 10);
    const auto cell = oversized::ClaimingFile(1, jpeg);
    std::vector<std::string> cells;
    for (int i = 0; i < 3; ++i) {
        cells.push_back("clp/set01/subset1/00" + std::to_string(i + 1) + ".clp");
        fs::remove(cells.back());
        std::ofstream(cells.back(), std::ios::binary)
            .write(reinterpret_cast<const char*>(cell.data()), static_cast<std::streamsize>(cell.size()));
    }
    testing::internal::CaptureStderr();
    Start();
    const std::string said = testing::internal::GetCapturedStderr();
    for (const std::string& c : cells) {
        const size_t at = said.find(c + ": JPEG scan ");
        ASSERT_NE(at, std::string::npos) << said;
        EXPECT_LT(std::atoi(said.c_str() + at + c.size() + 12), 20) << said;
    }
    ASSERT_NE(gGame->Board(), nullptr);
    EXPECT_EQ(Close(), 0);
}

// bg0.clp replaced by 30 JPEG pictures of 1448 x 1448 (180 MB of pixels from a file of a few KB) and bg1.clp
// by 4 of 512 x 512: the shared picture that the budget refuses stops the start with a message that says so
// and names bg0.clp as the file that holds the most, on standard error and to the player; not as missing.
TEST_F(GameFlow, APictureRefusedForTheBudgetStopsTheStartNamingTheFileThatHoldsTheMost) {
    OwnPictureFolder();
    auto write = [](const char* path, int frames, int side) {
        const std::vector<uint8_t> grey(static_cast<size_t>(side) * side, 0x80);
        JpegEncoding how;
        how.arithmetic = true;
        std::vector<uint8_t> jpeg;
        ASSERT_TRUE(EncodeJpeg(grey.data(), side, side, 1, 75, jpeg, how));
        const auto stored = EncipherBuffer(jpeg, kClipFrameKey, [] { return 0; });
        clipfile::ClipWriter w;
        w.SetNoSharedSection();
        for (int i = 0; i < frames; ++i)
            w.AddJpeg(static_cast<uint32_t>(side), static_cast<uint32_t>(side),
                      static_cast<uint32_t>(jpeg.size()), stored);
        fs::remove(path);
        ASSERT_TRUE(w.WriteFile(path));
    };
    write("clp/bg0.clp", 30, 1448);
    write("clp/bg1.clp", 4, 512);
    // In the forms both regular expression engines take: POSIX (no \d) and the simple one of the Windows
    // builds (no brackets).
    const std::string spent =
        "the pictures' budget of 192 MB is spent; clp/bg0\\.clp holds the most of it "
        "\\(180\\.\\w MB\\)";
    GTEST_FLAG_SET(death_test_style, "fast");
    // A line each, a start each: the simple engine's '.' does not pass a line's end, and the Windows builds
    // also print the message box's text between the two.
    EXPECT_EXIT(StartTellingTheFatalMessage(), ::testing::ExitedWithCode(255),
                "clp/\\w+\\.clp: refused: " + spent + "\n");
    EXPECT_EXIT(StartTellingTheFatalMessage(), ::testing::ExitedWithCode(255),
                "fatal 255: \\[Error: file clp/\\w+\\.clp refused: " + spent + "\\.\\]\n");
}

TEST_F(GameFlow, APressOnTheStripReachesNoButton) {
    Start();
    ASSERT_NE(gGame->exitButton, nullptr);
    const int ex = static_cast<int>(gGame->exitButton->x) + gGame->exitButton->width / 2;
    gGame->Autosave = true;  // Exit would close at once
    Send(EventType::LButtonDown, ex, 9);
    Send(EventType::LButtonUp, ex, 9);
    Tick();
    EXPECT_EQ(gGame->Window(), &gMainWindow);
    Send(EventType::LButtonDown, ex, 11);
    Send(EventType::LButtonUp, ex, 11);
    running_ = false;
    EXPECT_EQ(gMainWindow.Run(), 0);  // the close was asked for; the loop ends at once
    EXPECT_EQ(StateDocument().GetInt("Game.Options.Autosave", -1), 1);
}

TEST_F(GameFlow, LinksGoToTheConfiguredAddresses) {
    Start();
    Click(gGame->homeLinkButton);
    Click(gGame->promoLinkButton);
    ASSERT_EQ(headless::OpenedUrls().size(), 2u);
    EXPECT_EQ(headless::OpenedUrls()[0], gHomePageUrl1);
    EXPECT_EQ(headless::OpenedUrls()[1], gProductPageUrl);
    for (const auto& url : headless::OpenedUrls()) EXPECT_TRUE(url.ends_with("?r=kzv")) << url;
}

// The picture files read, by name; the music thread may read songs meanwhile.
std::mutex gReadsMutex;
std::map<std::string, int> gPictureReads;

// A start reads and decodes every picture file once: the cell pictures that the board screen loads and the
// help text shows too among them. The help's pictures are still the cells' first frames.
TEST_F(GameFlow, AStartReadsEachPictureOnce) {
    struct Observe {
        Observe() {
            platform::SetFileReadObserver([](const fs::path& path) {
                if (path.extension() != ".clp") return;
                const std::lock_guard lock(gReadsMutex);
                ++gPictureReads[path.generic_string()];
            });
        }
        ~Observe() { platform::SetFileReadObserver(nullptr); }
    } observe;
    gPictureReads.clear();
    Start();
    {
        const std::lock_guard lock(gReadsMutex);
        EXPECT_GE(gPictureReads.size(), 100u);
        for (const auto& [path, reads] : gPictureReads) EXPECT_EQ(reads, 1) << path;
        for (int level = 0; level < rules::kLevelCount; ++level)
            for (int i = 0; i < rules::kCellPictures; ++i)
                EXPECT_TRUE(gPictureReads.contains(BoardPictureSets::CellPath(level, i)))
                    << level << " " << i;
    }

    ASSERT_NE(gHelpWnd, nullptr);
    const auto& shown = dynamic_cast<AHelpTextWnd&>(*gHelpWnd).view->text->Pictures();
    for (int i = 0; i < rules::kCellPictures; ++i) {
        OClip cell;
        char path[40];
        std::snprintf(path, sizeof path, "clp/set01/subset1/%03d.clp", i + 1);
        ASSERT_TRUE(cell.LoadFromFile(path));
        const OBitmap& first = cell.frames.empty() ? *cell.animations.at(0)->frames.at(0) : *cell.frames[0];
        const auto it = shown.find("cell" + std::to_string(i));
        ASSERT_NE(it, shown.end()) << i;
        const OBitmap& picture = *it->second;
        ASSERT_EQ(picture.Width(), first.Width()) << i;
        ASSERT_EQ(picture.Height(), first.Height()) << i;
        for (int y = 0; y < first.Height(); ++y)
            ASSERT_EQ(std::memcmp(picture.Row(y), first.Row(y), static_cast<size_t>(first.Width()) * 3), 0)
                << i << " row " << y;
    }
}

TEST(GameKindNames, EveryKindAndLevelIncludingOutOfRange) {
    const char* kinds[] = {"honeycombfx", "honeycomb",   "honeycombex",
                           "honeycombdx", "honeycombfx", "honeycombfx"};
    const char* levels[] = {"master", "novice", "expert", "master", "master"};
    for (int k = -1; k <= 4; ++k)
        for (int l = -1; l <= 3; ++l)
            EXPECT_EQ(GameKindName(k, l), std::string(kinds[k + 1]) + "_" + levels[l + 1]) << k << " " << l;
}

}  // namespace
