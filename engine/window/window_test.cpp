/*
 * Drives OWindow through the headless platform, whose calls advance the clock, queue events at
 * given times, set modifiers, clipboard and permissions, and expose the native window, its pixels
 * and message boxes. Recorder overrides the handlers to log each call as text. WindowTest resets
 * the platform before each test and builds an 800x600 window with a 30 ms frame interval and a
 * black background, clearing the creation log first. The tests cover the frame timer, creation and
 * its failures, the run loop's ticks and flushes, event mapping, closing, geometry, full screen,
 * clipboard, error boxes and blitting.
 */
#include "engine/window/window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "engine/graphics/bitmap.h"
#include "platform/headless/headless.h"
#include "platform/keys.h"

using platform::Event;
using platform::EventType;

namespace {

// Puts a in every first-number field (x, key, width, ch) and b in y and height, so one helper
// builds mouse, key, char and size events.
Event Ev(EventType t, int a = 0, int b = 0) {
    Event e;
    e.type = t;
    e.x = e.key = e.width = a;
    e.y = e.height = b;
    e.ch = a;
    return e;
}

// Records every handler call as text.
class Recorder : public OWindow {
  public:
    // Returned from OnCreate, which lets a test make creation fail.
    bool createResult = true;
    std::vector<std::string> log;
    std::vector<int> ticks;
    // The tick count at which OnTick requests close; -1 never equals the size after a push, so the
    // window keeps running.
    int closeAfterTicks = -1;

    bool OnCreate() override {
        log.push_back("create");
        return createResult;
    }
    void OnDestroy() override { log.push_back("destroy"); }
    void OnCloseRequest() override {
        log.push_back("closeRequest");
        // Calling the base handler lets the window really close; the log only shows that the
        // request arrived.
        OWindow::OnCloseRequest();
    }
    void OnActivate() override { log.push_back("activate"); }
    void OnTick(int32_t ms) override {
        ticks.push_back(ms);
        // Closes on the closeAfterTicks-th tick, which ends Run in the loop tests.
        if (static_cast<int>(ticks.size()) == closeAfterTicks) RequestClose();
    }
    void OnPaint() override { log.push_back("paint"); }
    void OnMouseMove(int x, int y) override { Log("move", x, y); }
    void OnLButtonDown(int x, int y) override { Log("ldown", x, y); }
    void OnLButtonUp(int x, int y) override { Log("lup", x, y); }
    void OnLButtonDblClk(int x, int y) override { Log("ldbl", x, y); }
    void OnRButtonDown(int x, int y) override { Log("rdown", x, y); }
    void OnRButtonUp(int x, int y) override { Log("rup", x, y); }
    void OnKeyDown(int k, int m) override { Log("keydown", k, m); }
    void OnKeyUp(int k, int m) override { Log("keyup", k, m); }
    // Logs the signed value, so a byte of 0xE9 shows as -23.
    void OnChar(signed char c, int m) override { Log("char", c, m); }
    void OnSize() override { log.push_back("size"); }

    // Space-separated handler calls in order; empty when nothing was logged.
    std::string Joined() const {
        std::string s;
        for (const auto& l : log) s += (s.empty() ? "" : " ") + l;
        return s;
    }

  private:
    void Log(const char* what, int a, int b) {
        log.push_back(std::string(what) + "(" + std::to_string(a) + "," + std::to_string(b) + ")");
    }
};

class WindowTest : public ::testing::Test {
  protected:
    // Resets the platform so clock, events, modifiers and message boxes from an earlier test do
    // not carry over.
    void SetUp() override { headless::Reset(); }
    void MakeWindow(Recorder& w) {
        w.backgroundColor = 0;
        w.SetFrameInterval(30);
        ASSERT_TRUE(w.Create("Glimmerhold", "OMainWindow", 800, 600));
        // Clears the create entry, so tests see only what they cause.
        w.log.clear();
    }
};

}  // namespace

TEST(FrameTimer, TickWhenTheIntervalHasPassed) {
    FrameTimer t;
    t.Start(1000);
    int32_t e = 0;
    // Started at 1000 with a 30 ms interval, one millisecond remains at 1029. At 1045 the tick is
    // due with 45 elapsed, so the next comes 30 ms after 1045, at 1075.
    EXPECT_FALSE(t.Due(1029, 30, e));
    EXPECT_EQ(t.Remaining(1029, 30), 1u);
    EXPECT_TRUE(t.Due(1045, 30, e));
    EXPECT_EQ(e, 45);  // no catching up, the next tick counts from here
    EXPECT_FALSE(t.Due(1074, 30, e));
    EXPECT_TRUE(t.Due(1075, 30, e));
    EXPECT_EQ(e, 30);
    // The clock wraps: the signed difference still measures forward.
    t.Start(0xFFFFFFF0u);
    // From 0xFFFFFFF0, 0x0A is 26 ms later and 0x0E is 30 ms later.
    EXPECT_FALSE(t.Due(0x0000000Au, 30, e));
    EXPECT_TRUE(t.Due(0x0000000Eu, 30, e));
    EXPECT_EQ(e, 30);
}

TEST_F(WindowTest, CreateMakesAHiddenWindowAndRunsOnCreate) {
    Recorder w;
    w.SetFrameInterval(30);
    ASSERT_TRUE(w.Create("Glimmerhold", "OMainWindow", 800, 600));
    // Only OnCreate ran during creation: no paint, size or activate.
    EXPECT_EQ(w.Joined(), "create");
    EXPECT_STREQ(w.title, "Glimmerhold");
    EXPECT_EQ(headless::Window().className, "OMainWindow");
    EXPECT_EQ(w.clientWidth, 800);
    EXPECT_EQ(w.clientHeight, 600);
    EXPECT_FALSE(headless::Window().visible);
    w.ShowAndUpdate();
    EXPECT_TRUE(headless::Window().visible);
}

TEST_F(WindowTest, CreateFailures) {
    Recorder failing;
    failing.createResult = false;
    EXPECT_FALSE(failing.Create("t", "OMainWindow", 800, 600));
    // OnDestroy follows even a failed OnCreate.
    EXPECT_EQ(failing.Joined(), "create destroy");

    headless::SetWindowCreationAllowed(false);
    Recorder none;
    // When the platform refuses the window, no handler runs and one error box appears.
    EXPECT_FALSE(none.Create("t", "OMainWindow", 800, 600));
    EXPECT_TRUE(none.log.empty());
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0].text, "Can't create window");
    EXPECT_EQ(headless::MessageBoxes()[0].caption, "Error");
}

TEST_F(WindowTest, LoopTicksAtTheIntervalWithTheElapsedTime) {
    // A move whose handler takes 35 ms delays the next tick, which then reports the longer time.
    struct SlowWindow : Recorder {
        void OnMouseMove(int x, int y) override {
            Recorder::OnMouseMove(x, y);
            // Advancing the platform clock inside the handler makes it take 35 ms.
            headless::AdvanceTime(35);
        }
    } slow;
    MakeWindow(slow);
    slow.closeAfterTicks = 4;
    headless::PushEvent(Ev(EventType::MouseMove, 1, 2), 40);
    EXPECT_EQ(slow.Run(), 0);
    // 30, then the move at 40 runs until 75: 45 since the tick at 30; then 30 and 30.
    EXPECT_EQ(slow.ticks, (std::vector<int>{30, 45, 30, 30}));
    EXPECT_EQ(slow.Joined(), "move(1,2) closeRequest destroy");
    // The native window is destroyed once Run has returned.
    EXPECT_FALSE(headless::Window().created);
}

// What a tick or an event handler draws goes to the screen where the frame ends: before the loop waits, and
// before the next tick also when ticks run back to back.
TEST_F(WindowTest, EachFrameIsFlushedBeforeTheLoopWaitsOrTicksAgain) {
    struct Drawing : Recorder {
        OBitmap dot{2, 2};
        int tickMs = 0;
        std::vector<int> pendingAtTick;
        void OnTick(int32_t ms) override {
            // Counts blits still unflushed when a tick starts; since each frame must be flushed
            // first, every entry should be 0.
            pendingAtTick.push_back(headless::UnflushedBlits());
            BlitBitmap(&dot, 0, 0);
            // With 40 ms, each tick outlasts the 30 ms interval, so the next one is due at once
            // and ticks run back to back.
            headless::AdvanceTime(tickMs);
            Recorder::OnTick(ms);
        }
        void OnPaint() override {
            Recorder::OnPaint();
            BlitBitmap(&dot, 5, 5);
        }
    };
    struct Case {
        int tickMs;
        bool paint;
    };
    // Quick ticks with a repaint between two of them; ticks longer than the interval.
    for (const Case c : {Case{0, true}, Case{40, false}}) {
        SCOPED_TRACE(c.tickMs);
        headless::Reset();
        Drawing w;
        MakeWindow(w);
        w.tickMs = c.tickMs;
        w.closeAfterTicks = 4;
        // A paint at 45 ms falls between the ticks at 30 and 60.
        if (c.paint) headless::PushEvent(Ev(EventType::Paint), 45);
        EXPECT_EQ(w.Run(), 0);
        EXPECT_EQ(w.pendingAtTick, std::vector<int>(4, 0));
        // The loop never waited with drawing still unflushed.
        EXPECT_EQ(headless::WaitsWithUnflushedBlits(), 0);
        EXPECT_EQ(w.Joined(), c.paint ? "paint closeRequest destroy" : "closeRequest destroy");
    }
}

TEST_F(WindowTest, MessageMappingTable) {
    struct Case {
        std::vector<Event> events;
        int mods;
        std::string want;
    } cases[] = {
        {{Ev(EventType::SysKeyDown, vk::Menu), Ev(EventType::SysKeyUp, vk::Menu)},
         kModAlt,
         "keydown(18,4) keyup(18,4)"},
        {{Ev(EventType::SysKeyDown, 'X'), Ev(EventType::SysKeyUp, 'X')}, kModAlt, ""},
        {{Ev(EventType::SysKeyDown, vk::F10), Ev(EventType::SysKeyUp, vk::F10)}, 0, ""},
        {{Ev(EventType::KeyDown, vk::Back), Ev(EventType::Char, 8), Ev(EventType::KeyUp, vk::Back)},
         0,
         "keydown(8,0) char(8,0) keyup(8,0)"},
        {{Ev(EventType::Char, 0xE9)}, kModShift, "char(-23,1)"},
        {{Ev(EventType::LButtonDown, 5, 6), Ev(EventType::LButtonUp, 5, 6),
          Ev(EventType::LButtonDblClk, 5, 6), Ev(EventType::LButtonUp, 5, 6),
          Ev(EventType::LButtonDown, 5, 6)},
         0,
         "ldown(5,6) lup(5,6) ldbl(5,6) lup(5,6) ldown(5,6)"},
        {{Ev(EventType::RButtonDown, 0, 599), Ev(EventType::RButtonUp, 799, 0)},
         0,
         "rdown(0,599) rup(799,0)"},
        {{Ev(EventType::Paint), Ev(EventType::Activate)}, 0, "paint activate"},
    };
    // Each case starts a fresh window with its own modifiers. Alt alone as a system key reaches
    // the key handlers with modifier 4, while Alt+X and F10 reach no handler. Backspace gives
    // keydown, char 8 and keyup, and 0xE9 with Shift arrives as -23 with modifier 1.
    for (const auto& c : cases) {
        Recorder w;
        MakeWindow(w);
        headless::SetModifierKeys(c.mods);
        // Events go straight to HandleEvent, without the run loop.
        for (const auto& e : c.events) w.HandleEvent(e);
        EXPECT_EQ(w.Joined(), c.want);
    }
}

TEST_F(WindowTest, AltF4AndTheWindowManagerCloseTakeOnePath) {
    // Alt+F4 as a system key and the window manager's Close each reach OnCloseRequest exactly
    // once.
    for (EventType first : {EventType::SysKeyDown, EventType::Close}) {
        Recorder w;
        MakeWindow(w);
        headless::SetModifierKeys(kModAlt);
        w.HandleEvent(Ev(first, vk::F4));
        // A second request against the closed window does nothing.
        w.HandleEvent(Ev(EventType::Close));
        w.HandleEvent(Ev(EventType::SysKeyDown, vk::F4));
        EXPECT_EQ(w.Joined(), "closeRequest");
        EXPECT_TRUE(w.closeImmediately);
        // After a close request, Run returns 0 and only OnDestroy is added to the log.
        EXPECT_EQ(w.Run(), 0);
        EXPECT_EQ(w.Joined(), "closeRequest destroy");
        // Reset here because the next iteration creates a fresh window outside SetUp.
        headless::Reset();
    }
}

TEST_F(WindowTest, GeometryIsRestoredAfterActivationAndMinimising) {
    Recorder w;
    MakeWindow(w);
    // Width and height 0 keep the current size, as the native width of 800 shows.
    w.SetPosition(100, 50, 0, 0);
    EXPECT_EQ(headless::Window().x, 100);
    EXPECT_EQ(headless::Window().width, 800);
    const int calls = headless::Window().geometryCalls;
    // Activation marks the saved geometry for restoring.
    w.HandleEvent(Ev(EventType::Activate));
    w.HandleEvent(Ev(EventType::Size, 0, 0));  // minimised: the flag stays
    EXPECT_TRUE(w.restorePending);
    EXPECT_EQ(headless::Window().geometryCalls, calls);
    // The first non-zero size after activation restores x 100 and width 800 with one geometry call
    // and clears the flag.
    w.HandleEvent(Ev(EventType::Size, 640, 480));
    EXPECT_FALSE(w.restorePending);
    EXPECT_EQ(headless::Window().geometryCalls, calls + 1);
    EXPECT_EQ(headless::Window().x, 100);
    EXPECT_EQ(headless::Window().width, 800);
    w.HandleEvent(Ev(EventType::Size, 640, 480));  // no activation since: left alone
    EXPECT_EQ(headless::Window().geometryCalls, calls + 1);
}

TEST_F(WindowTest, FullScreenIgnoresMovesAndLeavingRestores) {
    Recorder w;
    MakeWindow(w);
    w.SetPosition(10, 20, 800, 600);
    ASSERT_TRUE(w.EnterFullScreen());
    EXPECT_TRUE(w.fullScreen);
    const int calls = headless::Window().geometryCalls;
    // In full screen a move is ignored: windowX, clientWidth and the geometry call count stay as
    // they were.
    w.SetPosition(300, 300, 400, 400);
    EXPECT_EQ(w.windowX, 10);
    EXPECT_EQ(w.clientWidth, 800);
    EXPECT_EQ(headless::Window().geometryCalls, calls);
    // Leaving full screen puts the native window back at 10, 20.
    EXPECT_TRUE(w.LeaveFullScreen());
    EXPECT_FALSE(w.fullScreen);
    EXPECT_FALSE(headless::Window().fullScreen);
    EXPECT_EQ(headless::Window().x, 10);
    EXPECT_EQ(headless::Window().y, 20);

    headless::SetFullScreenAllowed(false);
    EXPECT_FALSE(w.EnterFullScreen());
    EXPECT_FALSE(w.fullScreen);
}

// A display that cannot take the mode may leave the window covering it mid-switch: a refused switch puts
// it back at its place and size, and the window stays movable and can try again.
TEST_F(WindowTest, RefusedFullScreenPutsTheWindowBack) {
    Recorder w;
    MakeWindow(w);
    w.SetPosition(112, 84, 800, 600);
    headless::SetFullScreenAllowed(false);
    // A refused switch leaves the native window covering the screen, as some displays do.
    headless::SetFullScreenRefusalCoversScreen(true);
    // A second attempt shows the first refusal left nothing behind that blocks another try.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_FALSE(w.EnterFullScreen());
        EXPECT_FALSE(w.fullScreen);
        const headless::WindowState& native = headless::Window();
        EXPECT_EQ(std::make_tuple(native.x, native.y, native.width, native.height),
                  std::make_tuple(112, 84, 800, 600));
        EXPECT_EQ(std::make_tuple(w.windowX, w.windowY, w.clientWidth, w.clientHeight),
                  std::make_tuple(112, 84, 800, 600));
    }
    // After the refusals the window still moves.
    w.SetPosition(50, 60, 800, 600);
    EXPECT_EQ(headless::Window().x, 50);
    EXPECT_EQ(headless::Window().y, 60);
}

TEST_F(WindowTest, ClipboardTextIsCutAndLeftAloneWithoutText) {
    Recorder w;
    MakeWindow(w);
    char buf[100];
    // Filling with 'z' reveals any write beyond the terminator.
    std::memset(buf, 'z', sizeof buf);
    buf[0] = '\0';
    // With no clipboard text, nothing past buf[0] is written.
    w.GetClipboardText(buf, 99);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(buf[1], 'z');
    headless::SetClipboard(std::string(150, 'a'));
    // 150 characters asked for as 99 come back as 99 and a terminator, so buf needs room for 100.
    w.GetClipboardText(buf, 99);
    EXPECT_EQ(std::string(buf), std::string(99, 'a'));
    headless::SetClipboard("short");
    w.GetClipboardText(buf, 99);
    EXPECT_STREQ(buf, "short");
}

TEST_F(WindowTest, ErrorMessageIsCutTo1023Characters) {
    // The text stops at 1023 characters, and the caption is left empty.
    ShowErrorMessage("%s", std::string(1500, 'x').c_str());
    ShowErrorMessage("Error: file %s not found!", "clp/but3.clp");
    ASSERT_EQ(headless::MessageBoxes().size(), 2u);
    EXPECT_EQ(headless::MessageBoxes()[0].text, std::string(1023, 'x'));
    EXPECT_EQ(headless::MessageBoxes()[0].caption, "");
    EXPECT_EQ(headless::MessageBoxes()[1].text, "Error: file clp/but3.clp not found!");
    OpenInShell("http://example.invalid/?r=kzv");
    EXPECT_EQ(headless::OpenedUrls(), (std::vector<std::string>{"http://example.invalid/?r=kzv"}));
}

TEST_F(WindowTest, BlitCopiesPixelExactAndClipsToTheWindow) {
    Recorder w;
    MakeWindow(w);
    // fb refers to the platform's live framebuffer, so later reads see each blit.
    const auto& fb = headless::WindowPixels();
    ASSERT_EQ(fb.width, 800);
    EXPECT_EQ(fb.At(400, 300), 0u);  // black background

    OBitmap back(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            // Three bytes a pixel, set from x, y and x ^ y, so a shifted copy would not match.
            uint8_t* p = back.Row(y) + x * 3;
            p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y),
            p[2] = static_cast<uint8_t>(x ^ y);
        }
    w.BlitBitmap(&back, 0, 0);
    for (int y : {0, 1, 299, 599})
        for (int x : {0, 1, 400, 799}) ASSERT_EQ(fb.At(x, y), back.PixelAt(x, y)) << x << "," << y;

    // A rectangle of a smaller bitmap lands at (x + left, y + top); a reversed one means the same area.
    OBitmap small(40, 30);
    small.fillColor = 0x00FF00;
    small.Fill();
    // {10,5,20,15} covers columns 10..19 and rows 5..14, right and bottom excluded, landing at
    // 110..119 and 205..214 as the checks beside it show. The reversed rectangle gives the same
    // area.
    for (ORect r : {ORect{10, 5, 20, 15}, ORect{20, 15, 10, 5}}) {
        // Redrawing the background first makes each rectangle's checks stand alone.
        w.BlitBitmap(&back, 0, 0);
        w.BlitBitmap(&small, 100, 200, &r);
        EXPECT_EQ(fb.At(110, 205), 0x00FF00u);
        EXPECT_EQ(fb.At(119, 214), 0x00FF00u);
        EXPECT_EQ(fb.At(109, 205), back.PixelAt(109, 205));
        EXPECT_EQ(fb.At(120, 214), back.PixelAt(120, 214));
        EXPECT_EQ(fb.At(110, 215), back.PixelAt(110, 215));
    }
    // Hanging off every edge and negative positions: clipped, nothing else touched.
    w.BlitBitmap(&small, -20, -10);
    // At (780,590), 20 columns and 10 rows remain and reach the corner at 799,599; column 779
    // keeps the background.
    w.BlitBitmap(&small, 780, 590);
    EXPECT_EQ(fb.At(0, 0), 0x00FF00u);
    EXPECT_EQ(fb.At(19, 19), 0x00FF00u);
    EXPECT_EQ(fb.At(20, 0), back.PixelAt(20, 0));
    EXPECT_EQ(fb.At(799, 599), 0x00FF00u);
    EXPECT_EQ(fb.At(779, 599), back.PixelAt(779, 599));
    ORect beyond{30, 20, 90, 90};  // extends past the bitmap: only its own pixels go out
    w.BlitBitmap(&small, 0, 0, &beyond);
    EXPECT_EQ(fb.At(35, 25), 0x00FF00u);
    // A null bitmap is accepted; the test only requires the call to return.
    w.BlitBitmap(nullptr, 0, 0);
}
