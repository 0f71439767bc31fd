// Whole-program flows: the real main window, start-up and game screen on the headless back end, driven by
// 30 ms ticks and injected input, in a temporary folder that links the generated game data.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game/battle_field.h"
#include "app/game/dialog_show.h"
#include "app/game/sound_link.h"
#include "app/main_window.h"
#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"
#include "engine/controls/clip_control.h"
#include "engine/sound/sound_system.h"
#include "engine/window/fatal.h"
#include "platform/events.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/keys.h"
#include "rules/honey_comb.h"
#include "toolkit/shared_assets.h"

namespace fs = std::filesystem;
using platform::Event;
using platform::EventType;

namespace {

constexpr int kTickMs = 30;

class GameFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        headless::ResetAudio();
        headless::SetScreenSize(1024, 768);
        headless::SetForeground(true);
        gActiveScreen = {};
        gNewGameNeeded = 0;
        dir_ = fs::temp_directory_path() / ("gh_game_flow_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path data = GH_DATA_DIR;
        // Linked where the system allows it (Windows may not), else copied.
        for (const char* entry : {"clp", "wav", "music", "vrel.cfg", "help.dat"}) {
            std::error_code ec;
            fs::create_symlink(data / entry, dir_ / entry, ec);
            if (ec) fs::copy(data / entry, dir_ / entry, fs::copy_options::recursive);
        }
        old_ = fs::current_path();
        fs::current_path(dir_);
        SetFatalHandler([](const std::string& message, int) { FAIL() << "fatal: " << message; });
        StartSoundSystem();
        ConnectSoundSystem();
        InitSharedAssetGlobals();
    }
    void TearDown() override {
        if (running_) Close();
        ExitSharedAssetGlobals();
        DisconnectSoundSystem();
        StopSoundSystem();
        SetFatalHandler(nullptr);
        fs::current_path(old_);
        fs::remove_all(dir_);
    }

    void Start() {
        ASSERT_TRUE(gMainWindow.Create("Glimmerhold", "OMainWindow", 800, 600));
        running_ = true;
        gMainWindow.ShowAndUpdate();
        ASSERT_NE(gGame, nullptr);
        // The intro hands over by itself.
        for (int i = 0; i < 2000 && gActiveScreen.current != gGame; ++i) Tick();
        ASSERT_EQ(gActiveScreen.current, gGame);
        Tick();  // a pending new game is dealt
    }
    // One frame as the loop runs it: the events due, then the tick.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            headless::AdvanceTime(kTickMs);
            Event e;
            while (platform::PollEvent(e)) gMainWindow.HandleEvent(e);
            gMainWindow.OnTick(kTickMs);
        }
    }
    void Send(EventType type, int x = 0, int y = 0, int key = 0) {
        Event e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.key = key;
        headless::PushEventNow(e);
    }
    void Click(const OClip* c) {
        ASSERT_NE(c, nullptr);
        const int x = static_cast<int>(c->x) + c->width / 2, y = static_cast<int>(c->y) + c->height / 2;
        headless::SetCursor(x, y);
        Send(EventType::MouseMove, x, y);
        Send(EventType::LButtonDown, x, y);
        Send(EventType::LButtonUp, x, y);
        Tick();
    }
    int Close() {
        running_ = false;
        Send(EventType::Close);
        return gMainWindow.Run();
    }
    static OConfig StateDocument() {
        std::string text;
        OConfig doc;
        EXPECT_TRUE(LoadEncryptedFile("vrel.dat", text, kStateDocumentKey));
        doc.ParseString(text);
        return doc;
    }
    static std::string BoardText() {
        OConfig doc;
        gGame->Board()->SaveState(doc);
        return doc.Serialize();
    }
    // Plays the human's turns with the first free colour until n moves are made or the game ends.
    void PlayMoves(int n, int maxTicks = 20000) {
        for (int t = 0; t < maxTicks && gGame->MovesMade() < n && !gGame->Board()->IsGameOver(); ++t) {
            CHoneyComb* board = gGame->Board();
            if (gActiveScreen.current == gGame && !board->IsComputer(board->currentPlayer()) &&
                board->state() == 0) {
                for (int c = 0; c < static_cast<int>(board->colourButtons().size()); ++c)
                    if (board->IsColorFree(c)) {
                        Click(board->colourButtons()[c]);
                        break;
                    }
            }
            Tick();
        }
    }
    static int EffectPlays(int id) {
        // Effects are loaded in id order, one buffer each, so buffer id + 1 is effect id.
        const std::string play = "play " + std::to_string(id + 1);
        int n = 0;
        for (const auto& call : headless::SoundCalls())
            if (call.rfind(play, 0) == 0) ++n;
        return n;
    }

    fs::path dir_, old_;
    bool running_ = false;
};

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

TEST_F(GameFlow, AGamePlayedToItsEndAgainstTheComputer) {
    Start();
    ASSERT_FALSE(gGame->Player1Computer);
    ASSERT_TRUE(gGame->Player2Computer);
    PlayMoves(1000000, 60000);
    ASSERT_TRUE(gGame->Board()->IsGameOver());
    Tick();
    EXPECT_TRUE(gGame->GameOverShown);
    EXPECT_EQ(EffectPlays(1), 1) << "moves " << gGame->MovesMade() << " state " << gGame->Board()->state()
                                 << " pending " << int(gNewGameNeeded) << " demo " << gGame->DemoMode;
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

TEST(GameKindNames, EveryKindAndLevelIncludingOutOfRange) {
    const char* kinds[] = {"honeycombfx", "honeycomb",   "honeycombex",
                           "honeycombdx", "honeycombfx", "honeycombfx"};
    const char* levels[] = {"master", "novice", "expert", "master", "master"};
    for (int k = -1; k <= 4; ++k)
        for (int l = -1; l <= 3; ++l)
            EXPECT_EQ(GameKindName(k, l), std::string(kinds[k + 1]) + "_" + levels[l + 1]) << k << " " << l;
}

}  // namespace
