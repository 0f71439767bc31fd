#include "engine/screen/engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/clip/clip_testing.h"
#include "engine/screen/screen_testing.h"
#include "platform/keys.h"

using cliptest::AddAnimations;
using cliptest::Solid;

namespace {

// A control that takes everything inside its 20 x 20 square and logs what reached it.
class FakeControl : public OClipControl {
  public:
    explicit FakeControl(std::vector<std::string>* log, std::string name)
        : log_(log), name_(std::move(name)) {
        AddFrame(Solid(20, 20, 0x808080));
    }
    bool In(int px, int py) const { return px >= x && px < x + 20 && py >= y && py < y + 20; }
    bool OnMouseMove(int px, int py, bool) override { return In(px, py); }
    bool OnLButtonDown(int px, int py) override {
        if (!In(px, py)) return false;
        pressed = true;
        return true;
    }
    bool OnLButtonUp(int px, int py) override { return In(px, py); }
    int OnKeyDown(int key, int mods) override {
        log_->push_back(name_ + ".key " + std::to_string(key) + " " + std::to_string(mods));
        return 0;
    }
    void OnChar(signed char ch, int mods) override {
        chars += static_cast<char>(ch);
        if (mods) log_->push_back(name_ + ".char mods " + std::to_string(mods));
    }
    void SetFocus(bool on) override {
        keyboardFocus = on;
        log_->push_back(name_ + (on ? ".focus" : ".blur"));
    }
    std::string chars;

  private:
    std::vector<std::string>* log_;
    std::string name_;
};

class Screen : public OEngine {
  public:
    explicit Screen(OWindow* w, int px = 0, int py = 0) : OEngine(w, px, py, 200, 100) {}
    void OnButtonClick(OClipControl* c) override {
        clicks.push_back(c);
        if (onClick) onClick(c);
    }
    void OnChildClosed(OEngine* child, int result) override {
        closed.push_back({child, result});
        if (onChildClosed) onChildClosed(child, result);
    }
    std::vector<OClipControl*> clicks;
    std::vector<std::pair<OEngine*, int>> closed;
    std::function<void(OClipControl*)> onClick;
    std::function<void(OEngine*, int)> onChildClosed;
};

class ScreenTest : public screentest::WindowFixture {
  protected:
    FakeControl* AddFake(Screen& s, const std::string& name, int px, int py) {
        auto c = std::make_unique<FakeControl>(&log, name);
        c->x = px;
        c->y = py;
        return s.Add(std::move(c));
    }
    OClipButton* AddButton(Screen& s, int px, int py) {
        OClip set;
        AddAnimations(set, {1, 1, 1}, 40, 20);
        auto b = std::make_unique<OClipButton>();
        b->CloneFrom(&set);
        b->x = px;
        b->y = py;
        return s.Add(std::move(b));
    }
    std::vector<std::string> log;
};

TEST_F(ScreenTest, OverlappingButtonsAndTheClickRule) {
    Screen s(&window, 10, 5);
    OClipButton* a = AddButton(s, 0, 0);
    OClipButton* b = AddButton(s, 30, 0);
    // Window coordinates: the screen is at (10, 5), the overlap is x 30..40.
    EXPECT_EQ(s.OnLButtonDown(45, 15), b);
    EXPECT_TRUE(a->pressed && b->pressed);
    EXPECT_TRUE(s.leftHeld);
    EXPECT_EQ(s.OnLButtonUp(45, 15), a);  // the first pressed one clicks; the walk stops there
    EXPECT_EQ(s.clicks, std::vector<OClipControl*>{a});
    // The click used up the press of both buttons it landed on, though b was not offered the release.
    EXPECT_FALSE(b->pressed);
    EXPECT_FALSE(s.leftHeld);
    // A second release there with no press of its own (a double click's) clicks neither.
    EXPECT_EQ(s.OnLButtonUp(45, 15), b);
    EXPECT_EQ(s.clicks.size(), 1u);
    // The click used up a's press: a release with no press of its own (a double click's) clicks nothing.
    EXPECT_FALSE(a->pressed);
    EXPECT_EQ(s.OnLButtonUp(15, 15), a);
    EXPECT_EQ(s.clicks.size(), 1u);

    // Press, move off, release: no click, flags cleared.
    s.clicks.clear();
    a->pressed = b->pressed = false;
    s.OnLButtonDown(15, 15);
    s.OnMouseMove(150, 90);
    EXPECT_EQ(s.OnLButtonUp(150, 90), nullptr);
    EXPECT_TRUE(s.clicks.empty());
    EXPECT_FALSE(a->pressed);

    // Invisible controls are not offered the press.
    a->visible = false;
    EXPECT_EQ(s.OnLButtonDown(15, 15), nullptr);
    EXPECT_FALSE(a->pressed);
}

TEST_F(ScreenTest, ClickHandlerMayEmptyTheScreenOrCloseIt) {
    Screen game(&window), dlg(&window);
    OEngine* current = nullptr;
    game.Show(&current);
    OClipButton* a = AddButton(dlg, 0, 0);
    AddButton(dlg, 0, 0);
    dlg.Show(&current);
    dlg.onClick = [&](OClipControl*) {
        dlg.RemoveAllClips(true);
        dlg.Close(0);
    };
    dlg.OnLButtonDown(5, 5);
    EXPECT_EQ(dlg.OnLButtonUp(5, 5), a);
    EXPECT_EQ(dlg.clicks.size(), 1u);
    EXPECT_EQ(current, &game);
    EXPECT_EQ(game.closed.size(), 1u);
}

TEST_F(ScreenTest, TabPassesFocusAndWraps) {
    Screen s(&window);
    FakeControl* c0 = AddFake(s, "c0", 0, 0);
    AddFake(s, "c1", 30, 0);
    FakeControl* c2 = AddFake(s, "c2", 60, 0);
    c2->keyboardFocus = true;
    s.OnKeyDown(vk::Tab, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"c2.blur", "c0.focus"}));
    EXPECT_TRUE(c0->keyboardFocus);
    log.clear();
    s.OnKeyDown(vk::Tab, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"c0.blur", "c1.focus"}));
}

TEST_F(ScreenTest, PasteAndKeys) {
    Screen s(&window);
    FakeControl* c0 = AddFake(s, "c0", 0, 0);
    FakeControl* c1 = AddFake(s, "c1", 30, 0);
    c1->keyboardFocus = true;
    const std::string text(150, 'x');
    headless::SetClipboard(text);
    s.OnKeyDown('V', kModCtrl);
    EXPECT_EQ(c1->chars, std::string(99, 'x'));  // with mods 0: nothing logged
    EXPECT_TRUE(c0->chars.empty());
    EXPECT_TRUE(log.empty());

    c1->chars.clear();
    headless::SetClipboard("ab");
    s.OnKeyDown(vk::Insert, kModShift);
    s.OnKeyDown(vk::Numpad0, kModShift);
    EXPECT_EQ(c1->chars, "abab");
    s.OnKeyDown(vk::Insert, 0);
    s.OnKeyDown('V', 0);
    EXPECT_EQ(log, (std::vector<std::string>{"c1.key 45 0", "c1.key 86 0"}));

    headless::ClearClipboard();
    c1->chars.clear();
    s.OnKeyDown('V', kModCtrl);
    EXPECT_TRUE(c1->chars.empty());
    s.OnChar('q', kModShift);
    EXPECT_EQ(c1->chars, "q");
}

TEST_F(ScreenTest, ScreenStack) {
    Screen game(&window), dlg(&window, 50, 50), nested(&window, 60, 60);
    OEngine* current = nullptr;
    ASSERT_TRUE(game.Show(&current));
    EXPECT_EQ(current, &game);
    EXPECT_EQ(game.Covered(), nullptr);
    game.skipNextRedraw = false;

    ASSERT_TRUE(dlg.Show(&current));
    EXPECT_EQ(current, &dlg);
    EXPECT_EQ(dlg.Covered(), &game);
    EXPECT_TRUE(game.skipNextRedraw);
    ASSERT_TRUE(nested.Show(&current));
    EXPECT_EQ(nested.Covered(), &dlg);

    // Already in the stack: refused, no cycle. Already current: only redrawn.
    EXPECT_FALSE(game.Show(&current));
    EXPECT_FALSE(dlg.Show(&current));
    EXPECT_TRUE(nested.Show(&current));
    EXPECT_EQ(nested.Covered(), &dlg);
    EXPECT_FALSE(nested.Show(nullptr));

    nested.Close(7);
    EXPECT_EQ(current, &dlg);
    EXPECT_EQ(dlg.closed, (std::vector<std::pair<OEngine*, int>>{{&nested, 7}}));
    EXPECT_EQ(nested.BackBuffer(), nullptr);
    EXPECT_EQ(nested.Covered(), nullptr);
    EXPECT_TRUE(nested.skipNextRedraw);
    dlg.Close(1);
    EXPECT_EQ(current, &game);
    EXPECT_EQ(game.closed, (std::vector<std::pair<OEngine*, int>>{{&dlg, 1}}));
    ASSERT_NE(game.BackBuffer(), nullptr);

    // A screen that covered nothing only loses its back buffer; the slot still names it.
    game.Close(0);
    EXPECT_EQ(current, &game);
    EXPECT_EQ(game.BackBuffer(), nullptr);
}

TEST_F(ScreenTest, ReshowFromTheChildClosedHandlerAndCloseBelowTheTop) {
    Screen game(&window), dlg(&window), top(&window);
    OEngine* current = nullptr;
    game.Show(&current);
    dlg.Show(&current);
    int reshows = 0;
    game.onChildClosed = [&](OEngine* child, int) {
        if (reshows++ == 0) static_cast<Screen*>(child)->Show(&current);
    };
    dlg.Close(0);
    EXPECT_EQ(current, &dlg);
    EXPECT_EQ(dlg.Covered(), &game);  // the stack survived the handler
    EXPECT_EQ(dlg.Slot(), &current);
    dlg.Close(0);
    EXPECT_EQ(current, &game);
    EXPECT_EQ(game.closed.size(), 2u);

    // Closing a screen below the top keeps the top current and closes the gap.
    dlg.Show(&current);
    top.Show(&current);
    dlg.Close(1);
    EXPECT_EQ(current, &top);
    EXPECT_EQ(top.Covered(), &game);
    EXPECT_EQ(game.closed.size(), 2u);
    top.Close(0);
    EXPECT_EQ(current, &game);
}

TEST_F(ScreenTest, DestroyedScreenLeavesTheStack) {
    Screen game(&window);
    OEngine* current = nullptr;
    game.Show(&current);
    {
        Screen dlg(&window);
        dlg.Show(&current);
        gActiveScreen.pressTarget = &dlg;
    }
    EXPECT_EQ(current, &game);
    EXPECT_EQ(gActiveScreen.pressTarget, nullptr);
}

TEST_F(ScreenTest, PressTargetAcrossAScreenShownBetweenPressAndRelease) {
    Screen game(&window), dlg(&window);
    gActiveScreen = {};
    game.Show(&gActiveScreen.current);
    AddButton(game, 0, 0);
    OClipButton* db = AddButton(dlg, 0, 0);
    RouteButtonDown(true, 5, 5);
    EXPECT_EQ(gActiveScreen.pressTarget, &game);
    dlg.Show(&gActiveScreen.current);
    EXPECT_EQ(RouteButtonUp(true, 5, 5), nullptr);  // dropped: the dialog was not pressed
    EXPECT_TRUE(game.clicks.empty() && dlg.clicks.empty());

    // A press whose handler shows a screen: the new screen is the target and gets the release.
    dlg.Close(0);
    game.onClick = nullptr;
    struct Opener : Screen {
        using Screen::Screen;
        Screen* open = nullptr;
        OClipControl* OnLButtonDown(int px, int py) override {
            OClipControl* c = Screen::OnLButtonDown(px, py);
            if (open) open->Show(&gActiveScreen.current);
            return c;
        }
    };
    Opener opener(&window);
    AddButton(opener, 0, 0);
    opener.Show(&gActiveScreen.current);
    opener.open = &dlg;
    RouteButtonDown(true, 5, 5);
    EXPECT_EQ(gActiveScreen.pressTarget, &dlg);
    db->pressed = true;
    EXPECT_EQ(RouteButtonUp(true, 5, 5), db);
    EXPECT_EQ(dlg.clicks, std::vector<OClipControl*>{db});
    dlg.Close(0);
    opener.Close(0);
    gActiveScreen = {};
}

TEST_F(ScreenTest, ListsOwnTheirClips) {
    Screen s(&window);
    EXPECT_EQ(s.Add(std::make_unique<OClip>()), nullptr);  // no pictures: refused and deleted
    EXPECT_EQ(s.Add(std::make_unique<OClipButton>()), nullptr);
    EXPECT_EQ(s.Add(std::unique_ptr<OClip>()), nullptr);
    s.AddClip(std::make_unique<OClip>());
    s.AddControl(std::make_unique<OClipButton>());
    s.AddClip(nullptr);
    EXPECT_TRUE(s.Clips().empty());
    EXPECT_TRUE(s.Controls().empty());

    FakeControl* c = AddFake(s, "c", 0, 0);
    auto plain = std::make_unique<OClip>();
    plain->AddFrame(Solid(4, 4, 1));
    OClip* p = s.Add(std::move(plain));
    ASSERT_NE(p, nullptr);
    // Removing a control with the plain call takes it out of both lists.
    s.RemoveClip(c, true);
    EXPECT_TRUE(s.Controls().empty());
    EXPECT_EQ(s.Clips().size(), 1u);
    EXPECT_EQ(s.OnLButtonDown(5, 5), nullptr);

    // An expiring control (the screen's alone) goes the same way.
    auto d = std::make_unique<FakeControl>(&log, "d");
    d->lifetime = 10;
    s.AddControl(std::move(d));
    ASSERT_EQ(s.Controls().size(), 1u);
    s.Tick(30);
    EXPECT_TRUE(s.Controls().empty());
    EXPECT_EQ(s.OnLButtonDown(5, 5), nullptr);

    // Without destroy the clip comes back to the caller.
    auto back = s.RemoveClip(p, false);
    EXPECT_EQ(back.get(), p);
    EXPECT_EQ(s.RemoveClip(p, true), nullptr);
    EXPECT_TRUE(s.Clips().empty());
}

}  // namespace
