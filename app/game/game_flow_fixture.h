#pragma once
// The whole-program test fixture: the real main window, start-up and game screen on the headless back end,
// driven by 30 ms ticks and injected input, in a temporary folder that links the generated game data
// (GH_DATA_DIR, given by the test target).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game/battle_field.h"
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
#include "rules/honey_comb.h"
#include "toolkit/shared_assets.h"

namespace gameflow {

namespace fs = std::filesystem;
using platform::Event;
using platform::EventType;

inline constexpr int kTickMs = 30;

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

}  // namespace gameflow
