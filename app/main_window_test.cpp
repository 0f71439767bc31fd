/*
 * Tests how the main window routes events to screens, using the headless platform. LogScreen
 * records every call it receives as "name what" strings in a shared log. RoutingWindow empties
 * OnCreate and OnDestroy so that no real screens are built. Each fixture makes an 800x600 game
 * screen and shows it, plus a 200x100 dialog that stays hidden until a test shows it. The tests
 * then send events through the window and compare the log or the headless pixels.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_globals.h"
#include "app/app_testing.h"
#include "app/dialog_openers.h"
#include "engine/clip/clip_testing.h"
#include "engine/screen/engine.h"
#include "platform/headless/headless.h"

namespace {

using platform::Event;
using platform::EventType;

// A screen with one button over (0, 0)-(40, 20) that logs what reaches it.
class LogScreen : public OEngine {
  public:
    LogScreen(OWindow* w, std::string name, std::vector<std::string>* log, int width = 200, int height = 100)
        : OEngine(w, 0, 0, width, height), name_(std::move(name)), log_(log) {
        // The button starts at the origin, so the default Send position (5, 5) lands on it and a
        // press followed by a release there logs "click".
        OClip set;
        cliptest::AddAnimations(set, {1, 1, 1}, 40, 20);
        auto b = std::make_unique<OClipButton>();
        b->CloneFrom(&set);
        button = Add(std::move(b));
    }
    OClipControl* OnLButtonDown(int x, int y) override {
        Log("ldown");
        OClipControl* c = OEngine::OnLButtonDown(x, y);
        // onPress runs after the base class has handled the press, so a screen shown here appears
        // while the press is still being routed; this is how a press that opens a dialog is
        // simulated.
        if (onPress) onPress();
        return c;
    }
    OClipControl* OnLButtonUp(int x, int y) override {
        Log("lup");
        return OEngine::OnLButtonUp(x, y);
    }
    OClipControl* OnRButtonDown(int, int) override {
        Log("rdown");
        if (onPress) onPress();
        return nullptr;
    }
    OClipControl* OnRButtonUp(int, int) override {
        Log("rup");
        return nullptr;
    }
    OClipControl* OnMouseMove(int x, int y) override {
        // Showing and closing screens re-hovers them; only the tests that look at moves log them.
        if (logMoves) Log("move " + std::to_string(x) + "," + std::to_string(y));
        return OEngine::OnMouseMove(x, y);
    }
    int OnKeyDown(int key, int mods) override {
        Log("keydown " + std::to_string(key) + " " + std::to_string(mods));
        return 0;
    }
    int OnKeyUp(int key, int) override {
        Log("keyup " + std::to_string(key));
        return 0;
    }
    void OnChar(signed char ch, int) override { Log(std::string("char ") + static_cast<char>(ch)); }
    void OnButtonClick(OClipControl*) override { Log("click"); }
    void Tick(int ms) override {
        Log("tick " + std::to_string(ms));
        OEngine::Tick(ms);
    }
    // Logs the result a covering screen closed with; DialogsOpenCentredOverTheCurrentScreen counts
    // these lines.
    void OnChildClosed(OEngine*, int result) override { Log("closed " + std::to_string(result)); }

    OClipButton* button = nullptr;
    std::function<void()> onPress;
    bool logMoves = false;

  private:
    void Log(const std::string& s) { log_->push_back(name_ + " " + s); }
    std::string name_;
    std::vector<std::string>* log_;
};

// The routing alone: no start-up, no shutdown.
class RoutingWindow : public OMainWindow {
  public:
    // Skipping OnCreate leaves screens_ null and builds none of the game's screens, so only the
    // screens the fixture shows are current.
    bool OnCreate() override { return true; }
    void OnDestroy() override {}
};

class MainWindowTest : public ::testing::Test {
  public:
    void SetUp() override {
        headless::Reset();
        // Clears whatever screen and press target an earlier test or case left behind.
        gActiveScreen = {};
        ASSERT_TRUE(window.Create("Glimmerhold", "OMainWindow", 800, 600));
        game = std::make_unique<LogScreen>(&window, "game", &log, 800, 600);
        dialog = std::make_unique<LogScreen>(&window, "dialog", &log);
        game->Show(&gActiveScreen.current);
        // Drops anything that showing the game screen logged, so each test's log starts empty.
        log.clear();
    }
    void TearDown() override {
        dialog.reset();
        game.reset();
        gActiveScreen = {};
    }
    void Send(EventType type, int x = 5, int y = 5) {
        Event e;
        e.type = type;
        e.x = x;
        e.y = y;
        // OWindow::HandleEvent dispatches the event to the matching On* override of the window.
        window.HandleEvent(e);
    }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }

    RoutingWindow window;
    std::vector<std::string> log;
    std::unique_ptr<LogScreen> game, dialog;
};

// Each case rebuilds the fixture by calling TearDown and SetUp, so press targets and shown dialogs
// never carry over between cases.
TEST_F(MainWindowTest, PressTargetRule) {
    struct Case {
        const char* what;
        std::function<void(MainWindowTest&)> run;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"press and release on the game screen",
         [](MainWindowTest& t) {
             t.Send(EventType::LButtonDown);
             t.Send(EventType::LButtonUp);
         },
         {"game ldown", "game lup", "game click"}},
        {"a release before any press is dropped",
         [](MainWindowTest& t) { t.Send(EventType::LButtonUp); },
         {}},
        {"a press that opens a dialog: the release goes to the dialog and clicks nothing",
         [](MainWindowTest& t) {
             // The dialog shown during the press becomes the press target, so the release goes to
             // the dialog. No click follows, because the dialog's button never saw a press.
             t.game->onPress = [&t] { t.dialog->Show(&gActiveScreen.current); };
             t.Send(EventType::LButtonDown);
             EXPECT_EQ(gActiveScreen.pressTarget, t.dialog.get());
             t.Send(EventType::LButtonUp);
         },
         {"game ldown", "dialog lup"}},
        {"the screen changes between press and release: dropped",
         [](MainWindowTest& t) {
             t.Send(EventType::LButtonDown);
             // This time the screen changes outside the press handler, so the release no longer
             // matches the press target and nobody receives it.
             t.dialog->Show(&gActiveScreen.current);  // as a tick would
             t.Send(EventType::LButtonUp);
         },
         {"game ldown"}},
        {"a double click clicks once",
         [](MainWindowTest& t) {
             t.Send(EventType::LButtonDown);
             t.Send(EventType::LButtonUp);
             // The double-click press reaches no screen. The release after it still reaches the
             // game but produces no second click.
             t.Send(EventType::LButtonDblClk);
             t.Send(EventType::LButtonUp);
         },
         {"game ldown", "game lup", "game click", "game lup"}},
        {"right buttons follow the same rule",
         [](MainWindowTest& t) {
             // The first release has no press and is dropped; the last one comes after a dialog
             // was shown over the game and is dropped too.
             t.Send(EventType::RButtonUp);
             t.Send(EventType::RButtonDown);
             t.Send(EventType::RButtonUp);
             t.Send(EventType::RButtonDown);
             t.dialog->Show(&gActiveScreen.current);
             t.Send(EventType::RButtonUp);
         },
         {"game rdown", "game rup", "game rdown"}},
        {"a right press that opens a dialog makes it the target",
         [](MainWindowTest& t) {
             t.game->onPress = [&t] { t.dialog->Show(&gActiveScreen.current); };
             t.Send(EventType::RButtonDown);
             t.Send(EventType::RButtonUp);
         },
         {"game rdown", "dialog rup"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's own TearDown still runs once after the loop and cleans up the last case.
        TearDown();
        SetUp();
        c.run(*this);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(MainWindowTest, InputGoesToTheCurrentScreenOnly) {
    // The dialog now covers the game, so every event below should be logged by the dialog only.
    dialog->Show(&gActiveScreen.current);
    game->logMoves = dialog->logMoves = true;
    Send(EventType::MouseMove, 7, 8);
    Event e;
    e.type = EventType::KeyDown;
    e.key = 13;
    window.HandleEvent(e);
    e.type = EventType::KeyUp;
    window.HandleEvent(e);
    e.type = EventType::Char;
    e.ch = 'a';
    window.HandleEvent(e);
    // Calls the tick handler directly, passing the elapsed milliseconds that LogScreen echoes.
    window.OnTick(31);
    EXPECT_EQ(log, (std::vector<std::string>{"dialog move 7,8", "dialog keydown 13 0", "dialog keyup 13",
                                             "dialog char a", "dialog tick 31"}));
}

TEST_F(MainWindowTest, NothingCurrentNothingHappens) {
    // With no current screen, a paint must blit nothing and no event may reach either screen.
    gActiveScreen.current = nullptr;
    const int blits = headless::BlitCount();
    Send(EventType::Paint);
    EXPECT_EQ(headless::BlitCount(), blits);
    for (EventType t :
         {EventType::MouseMove, EventType::LButtonDown, EventType::LButtonUp, EventType::RButtonDown,
          EventType::RButtonUp, EventType::KeyDown, EventType::KeyUp, EventType::Char})
        Send(t);
    window.OnTick(30);
    EXPECT_TRUE(log.empty());
}

TEST_F(MainWindowTest, PaintDrawsTheCoveredScreensFirst) {
    game->backgroundColor = 0xFF0000;
    dialog->backgroundColor = 0x0000FF;
    // Removing the clips leaves only the background colours, so each pixel shows which screen
    // painted it.
    game->RemoveAllClips();
    dialog->RemoveAllClips();
    dialog->SetRect(50, 60, 100, 80);
    dialog->Show(&gActiveScreen.current);
    Send(EventType::Paint);
    EXPECT_EQ(headless::WindowPixels().At(10, 10), 0xFF0000u);
    EXPECT_EQ(headless::WindowPixels().At(60, 70), 0x0000FFu);
    // The dialog spans x 50 to 149 and y 60 to 139 (origin plus size minus one), so (149, 139) is
    // its last pixel and (150, 140) belongs to the game.
    EXPECT_EQ(headless::WindowPixels().At(149, 139), 0x0000FFu);
    EXPECT_EQ(headless::WindowPixels().At(150, 140), 0xFF0000u);
}

TEST_F(MainWindowTest, MusicFocusRule) {
    apptest::FakeAudio audio;
    apptest::AudioScope scope(&audio);
    struct Step {
        bool foreground;
        uint8_t enabled;
        std::vector<std::string> calls;
    };
    const std::vector<Step> steps = {
        {true, 0, {}},                // music off: nothing starts
        {true, 1, {"play -999999"}},  // switched on: a random track
        {true, 1, {}},                // the request stands
        {false, 1, {"stop"}},         // background: a stop on every tick
        {false, 1, {"stop"}},
        {true, 1, {"play -999999"}},  // in front again: a new track
        {false, 0, {"stop"}},
        {true, 0, {}},
    };
    // Each step sets the focus and the music switch, runs one tick, and checks only the calls that
    // tick made on the fake audio. After background stops, coming back to the front plays again.
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        audio.log.clear();
        headless::SetForeground(steps[i].foreground);
        gMusicEnabled = steps[i].enabled;
        window.OnTick(30);
        EXPECT_EQ(audio.log, steps[i].calls);
    }
    // Resets the global so that later tests do not start with music enabled.
    gMusicEnabled = 0;
}

TEST_F(MainWindowTest, DialogsOpenCentredOverTheCurrentScreen) {
    struct Case {
        int w, h, x, y;
    };
    // The expected origins are (800 - w) / 2 and (600 - h) / 2 rounded down: 395 / 2 gives 197,
    // 299 / 2 gives 149, and a full-size dialog sits at 0, 0.
    for (const Case c : {Case{405, 305, 197, 147}, Case{400, 301, 200, 149}, Case{800, 600, 0, 0}}) {
        SCOPED_TRACE(c.w);
        LogScreen d(&window, "d", &log, c.w, c.h);
        ShowCentredDialog(&d);
        EXPECT_EQ(d.x, c.x);
        EXPECT_EQ(d.y, c.y);
        EXPECT_EQ(d.width, c.w);
        EXPECT_EQ(gActiveScreen.current, &d);
        // Stacked over another dialog: the one below stays and gets the result.
        ShowCentredDialog(dialog.get());
        // Covered() returns the screen beneath, which the test uses to check that the second
        // dialog sits on top of d.
        EXPECT_EQ(dialog->Covered(), &d);
        dialog->Close(1);
        EXPECT_EQ(gActiveScreen.current, &d);
        d.Close(0);
        EXPECT_EQ(gActiveScreen.current, game.get());
    }
    // Each of the three iterations closes the inner dialog with 1, reported to d, and d with 0,
    // reported to the game.
    EXPECT_EQ(Count("d closed 1"), 3);
    EXPECT_EQ(Count("game closed 0"), 3);
    // A null dialog changes nothing: the game stays current.
    ShowCentredDialog(nullptr);
    EXPECT_EQ(gActiveScreen.current, game.get());
}

TEST(IntroWindow, CentredOnTheDesktop) {
    // These values imply an intro size of 400: (1024 - 400) / 2 = 312 and (768 - 400) / 2 = 184.
    // For 399, (399 - 400) / 2 is -1 / 2, which C++ division truncates to 0.
    EXPECT_EQ(IntroWindowOrigin(1024), 312);
    EXPECT_EQ(IntroWindowOrigin(768), 184);
    EXPECT_EQ(IntroWindowOrigin(399), 0);
}

}  // namespace
