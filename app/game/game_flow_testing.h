#pragma once
// The whole program on the headless back end for flow tests: the real main window, start-up, intro, game
// screen and dialogs in a temporary folder that links the generated game data, driven by 30 ms ticks and
// injected input.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogs/dialog_show.h"
#include "app/dialogs/results_payload.h"
#include "app/game/battle_field.h"
#include "app/game/scratch_program_testing.h"
#include "app/main_window.h"
#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"
#include "engine/controls/clip_control.h"
#include "engine/document/config.h"
#include "engine/sound/sound_system.h"
#include "engine/window/fatal.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/keys.h"
#include "rules/board/honey_comb.h"
#include "toolkit/shared_assets.h"

namespace gameflow {

namespace fs = std::filesystem;
using platform::Event;
using platform::EventType;

constexpr int kTickMs = 30;

class GameFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        program_ = std::make_unique<ScratchProgram>(
            std::string("game_flow_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        SetFatalHandler([](const std::string& message, int) { FAIL() << "fatal: " << message; });
    }
    void TearDown() override {
        if (running_) Close();
        program_.reset();
        SetFatalHandler(nullptr);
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
    // After a quit, nothing more: the loop would have ended there, and Close leaves the quit to it.
    void Tick(int n = 1) {
        for (int i = 0; i < n && !quitSeen_; ++i) {
            headless::AdvanceTime(kTickMs);
            Event e;
            while (platform::PollEvent(e)) {
                if (e.type == EventType::Quit) {
                    headless::PushEvent(e, platform::NowMs() - 1);  // first again
                    quitSeen_ = true;
                    break;
                }
                gMainWindow.HandleEvent(e);
            }
            if (!quitSeen_) gMainWindow.OnTick(kTickMs);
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
    // A click in the middle of a clip of the screen (window coordinates are the screen's plus its place).
    void Click(const OClip* c, const OEngine* screen = nullptr) {
        ASSERT_NE(c, nullptr);
        const int ox = screen ? screen->x : 0, oy = screen ? screen->y : 0;
        ClickAt(ox + static_cast<int>(c->x) + c->width / 2, oy + static_cast<int>(c->y) + c->height / 2);
    }
    void ClickAt(int x, int y) {
        headless::SetCursor(x, y);
        Send(EventType::MouseMove, x, y);
        Send(EventType::LButtonDown, x, y);
        Send(EventType::LButtonUp, x, y);
        Tick();
    }
    // A key as the window system delivers it: down, its character when it has one, up.
    void Press(int key, int ch = 0, int mods = 0) {
        headless::SetModifierKeys(mods);
        Send(EventType::KeyDown, 0, 0, key);
        if (ch) {
            Event e;
            e.type = EventType::Char;
            e.ch = ch;
            headless::PushEventNow(e);
        }
        Send(EventType::KeyUp, 0, 0, key);
        Tick();
        headless::SetModifierKeys(0);
    }
    void PressEnter() { Press(vk::Return, 13); }
    void PressEsc() { Press(vk::Escape, 27); }
    // Character events, one per byte (Western code page bytes as they come from the keyboard layout).
    void Type(std::string_view text) {
        for (const char c : text) {
            Event e;
            e.type = EventType::Char;
            e.ch = static_cast<unsigned char>(c);
            headless::PushEventNow(e);
        }
        Tick();
    }
    void Paste(const std::string& text) {
        headless::SetClipboard(text);
        Press('V', 0, kModCtrl);
    }
    int Close() {
        running_ = false;
        if (!quitSeen_) Send(EventType::Close);
        quitSeen_ = false;
        return gMainWindow.Run();
    }
    static OConfig StateDocument() {
        std::string text;
        OConfig doc;
        EXPECT_TRUE(LoadEncryptedFile("vrel.dat", text, kStateDocumentKey));
        doc.ParseString(text);
        return doc;
    }
    // A start for a death test's child: the message and exit code a fatal end gives, on standard error, or
    // that the start went on.
    static void StartTellingTheFatalMessage() {
        SetFatalHandler([](const std::string& m, int exitCode) {
            std::fprintf(stderr, "fatal %d: [%s]\n", exitCode, m.c_str());
        });
        gMainWindow.Create("Glimmerhold", "OMainWindow", 800, 600);
        std::fputs("the start went on\n", stderr);
    }
    // The data's pictures in a folder of the test's own, linked (or copied) one by one, so that the test
    // can put its own files in their places.
    static void OwnPictureFolder() {
        // Where the system allows no links (Windows) the folder is a copy already, the test's own.
        if (!fs::is_symlink("clp")) return;
        const fs::path from = fs::path(GH_DATA_DIR) / "clp";
        fs::remove("clp");
        fs::create_directory("clp");
        for (const auto& e : fs::recursive_directory_iterator(from)) {
            const fs::path to = "clp" / fs::relative(e.path(), from);
            std::error_code ec;
            if (e.is_directory()) {
                fs::create_directory(to);
                continue;
            }
            fs::create_symlink(e.path(), to, ec);
            if (ec) fs::copy_file(e.path(), to);
        }
    }
    // Changes the state document on disk (the program is not running).
    static void EditStateDocument(const std::function<void(OConfig&)>& edit) {
        OConfig doc;
        std::string text;
        if (LoadEncryptedFile("vrel.dat", text, kStateDocumentKey)) doc.ParseString(text);
        edit(doc);
        ASSERT_TRUE(SaveEncryptedFile("vrel.dat", doc.Serialize(), kStateDocumentKey));
    }
    // A first start writes a whole document (one without every value is read as damaged and reset); then
    // the edit.
    void SeedStateDocument(const std::function<void(OConfig&)>& edit) {
        if (!fs::exists("vrel.dat")) {
            Start();
            Close();
        }
        EditStateDocument(edit);
    }
    // The score table's lines in the state document on disk.
    static std::vector<std::string> StoredScoreLines() {
        const std::string table = StateDocument().GetString("Game.Scores.Table", "");
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t i = 0; i < table.size(); ++i)
            if (table[i] == '\n') {
                lines.push_back(table.substr(start, i - start));
                start = i + 1;
            }
        if (start < table.size()) lines.push_back(table.substr(start));
        return lines;
    }
    static std::string BoardText() {
        OConfig doc;
        gGame->Board()->SaveState(doc);
        return doc.Serialize();
    }
    // Plays the human's turns with the first free colour until n moves are made or the game ends.
    void PlayMoves(int n, int maxTicks = 20000) {
        ASSERT_TRUE(gGame && gGame->Board()) << "the program did not start";
        for (int t = 0; t < maxTicks && gGame->MovesMade() < n && !gGame->Board()->IsGameOver(); ++t) {
            CHoneyComb* board = gGame->Board();
            if (gActiveScreen.current == gGame && !board->IsComputer(board->currentPlayer()) &&
                board->phase() == rules::GamePhase::AwaitingMove) {
                for (int c = 0; c < static_cast<int>(board->colorButtons().size()); ++c)
                    if (board->IsColorFree(c)) {
                        Click(board->colorButtons()[c]);
                        break;
                    }
            }
            Tick();
        }
    }
    // Plays until the game is over and its game-over dialog has come up.
    void PlayToTheEnd() {
        PlayMoves(1000000, 60000);
        ASSERT_TRUE(gGame->Board()->IsGameOver());
        Tick();
        ASSERT_TRUE(gGame->GameOverShown);
    }
    static int EffectPlays(int id) {
        // Effects are loaded in id order, one buffer each, so buffer id + 1 is effect id.
        const std::string play = "play " + std::to_string(id + 1);
        int n = 0;
        for (const auto& call : headless::SoundCalls())
            if (call.rfind(play, 0) == 0) ++n;
        return n;
    }

    std::unique_ptr<ScratchProgram> program_;
    bool running_ = false;
    bool quitSeen_ = false;
};

}  // namespace gameflow
