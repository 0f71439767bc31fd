/*
 * Checks the dialog base in a window fixture, using a patterned screen below, a Dialog subclass
 * that counts OK and Cancel and then closes, and a sound system that records plays. The tests
 * cover the shadow strips' pixels and their rebuild, Enter and Esc handling, button clicks with
 * their sound, content centring, and shows with an empty or null slot.
 */
#include "toolkit/framed_wnd.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/clip/clip_testing.h"
#include "engine/controls/clip_edit.h"
#include "engine/screen/screen_testing.h"
#include "platform/keys.h"
#include "toolkit/sound_hooks.h"

namespace {

// A picture whose every pixel says where it is.
uint32_t Code(int x, int y) {
    // The low bytes of x and y go to the red and green channels and their high bits to blue, so
    // every coordinate below 4096 gets its own colour.
    return uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | uint32_t((x >> 8) | (y >> 8) << 4);
}

std::unique_ptr<OClip> Pattern(int w, int h, int salt = 0) {
    auto b = std::make_unique<OBitmap>();
    b->Create(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = Code(x, y) ^ static_cast<uint32_t>(salt);
            // Three bytes a pixel, lowest colour byte first.
            uint8_t* p = b->Row(y) + x * 3;
            p[0] = c & 0xFF, p[1] = (c >> 8) & 0xFF, p[2] = (c >> 16) & 0xFF;
        }
    auto clip = std::make_unique<OClip>();
    clip->AddFrame(std::move(b));
    return clip;
}

uint32_t Dark(uint32_t c) {
    // Mirrors the shadow's draw mode: each channel is scaled by 130/256, so 0xFF becomes 0x81.
    auto ch = [](uint32_t v) { return v * 130 >> 8; };
    return ch(c >> 16 & 0xFF) << 16 | ch(c >> 8 & 0xFF) << 8 | ch(c & 0xFF);
}

class Below : public OEngine {
  public:
    using OEngine::OEngine;
    void OnChildClosed(OEngine* child, int result) override { closed.push_back({child, result}); }
    std::vector<std::pair<OEngine*, int>> closed;
};

class Dialog : public AFramedWnd {
  public:
    Dialog(OWindow* w, int width, int height) : AFramedWnd(w, 0, 0, width, height) {
        // The frame leaves kShadow pixels free at the right and bottom for the strips.
        cliptest::AddSolidFrames(*Frame(), 1, width - kShadow, height - kShadow, 0xCCCCCC);
    }
    void OnOk() override {
        ++oks;
        Close(kResultOk);
    }
    void OnCancel() override {
        ++cancels;
        Close(kResultCancel);
    }
    int oks = 0, cancels = 0;
};

struct RecordingEffects : ASoundSystem {
    bool SetDirectSoundMode(bool) override { return true; }
    bool LoadSound(int, const std::string&) override { return true; }
    void Play(int id, bool restart) override { plays.push_back({id, restart}); }
    std::vector<std::pair<int, bool>> plays;
};

std::unique_ptr<OClipButton> Button(int x, int y) {
    auto b = std::make_unique<OClipButton>();
    cliptest::AddAnimations(*b, {1, 1, 1}, 20, 10);
    b->x = x;
    b->y = y;
    b->z = -4;
    return b;
}

class FramedWndTest : public screentest::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Clears the active screen slots so each test starts with no current screen.
        gActiveScreen = {};
        SetSoundSystem(&effects);
    }
    void TearDown() override {
        SetSoundSystem(nullptr);
        gActiveScreen = {};
    }
    // B at (0, 0) showing the pattern, current.
    std::unique_ptr<Below> ShowBelow(int w, int h, int salt = 0) {
        auto b = std::make_unique<Below>(&window, 0, 0, w, h);
        b->AddClip(Pattern(w, h, salt));
        EXPECT_TRUE(b->Show(&gActiveScreen.current));
        return b;
    }
    static int ShadowClips(const OEngine& s) {
        int n = 0;
        for (const auto& c : s.Clips()) n += c->z == 25;
        return n;
    }
    RecordingEffects effects;
};

TEST_F(FramedWndTest, ShadowCopiesAndDarkensTheScreenBelow) {
    auto below = ShowBelow(800, 600);
    Dialog d(&window, 300, 200);
    d.Init();
    // At (250, 200) the bottom strip sits at y 195 and the right strip at x 295, both relative to
    // the dialog.
    d.SetRect(250, 200, 300, 200);
    ASSERT_TRUE(d.Show(&gActiveScreen.current));
    ASSERT_TRUE(d.bottomShadow && d.rightShadow);
    EXPECT_EQ(d.bottomShadow->y, 195);
    EXPECT_EQ(d.rightShadow->x, 295);
    const OBitmap& bottom = *d.bottomShadow->Current();
    const OBitmap& right = *d.rightShadow->Current();
    ASSERT_EQ(bottom.Width(), 300);
    ASSERT_EQ(right.Height(), 200);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 300; c += 7) {
            const uint32_t v = Code(250 + c, 395 + r);
            // Strip pixel (c, r) copies the screen below at (250 + c, 395 + r); the first five
            // columns lie outside the darkening overlay.
            EXPECT_EQ(bottom.PixelAt(c, r), c < 5 ? v : Dark(v)) << c << "," << r;
        }
    for (int r = 0; r < 200; r += 3)
        for (int c = 0; c < 5; ++c) {
            const uint32_t v = Code(545 + c, 200 + r);
            // Here the source is (545 + c, 200 + r), and the first five rows stay undarkened; the
            // dialog spans 250 to 549 and 200 to 399, so the window's corner pixel falls in the
            // shadow.
            EXPECT_EQ(right.PixelAt(c, r), r < 5 ? v : Dark(v)) << c << "," << r;
        }
    // And on the screen: the bottom-right corner shows B darkened.
    EXPECT_EQ(headless::WindowPixels().At(549, 399), Dark(Code(549, 399)));
}

TEST_F(FramedWndTest, StripsBeyondASmallerScreenKeepTheFill) {
    auto below = ShowBelow(400, 300);
    Dialog d(&window, 300, 200);
    d.Init();
    d.SetRect(250, 200, 300, 200);
    d.Show(&gActiveScreen.current);
    const OBitmap& bottom = *d.bottomShadow->Current();
    // Row 395 lies past the 300-pixel-high screen below, so the fill is left as it was.
    EXPECT_EQ(bottom.PixelAt(0, 0), 0xFF0000u);
    // Past column 5 the fill is darkened: 0xFF times 130, shifted right by 8, is 0x81.
    EXPECT_EQ(bottom.PixelAt(100, 2), 0x810000u);
}

TEST_F(FramedWndTest, ShadowIsRebuiltOnEveryShowAndGoesWithClose) {
    auto below = ShowBelow(800, 600);
    Dialog d(&window, 300, 200);
    d.Init();
    d.SetRect(250, 200, 300, 200);
    d.Show(&gActiveScreen.current);
    d.OnKeyDown(vk::Escape, 0);
    // Esc runs OnCancel, whose Close removes both strips.
    EXPECT_EQ(ShadowClips(d), 0);
    EXPECT_EQ(d.bottomShadow, nullptr);

    below->RemoveAllClips();
    below->AddClip(Pattern(800, 600, 0x5A5A5A));
    below->RedrawAll();
    d.Show(&gActiveScreen.current);
    d.Show(&gActiveScreen.current);  // shown again while shown: still one pair
    EXPECT_EQ(ShadowClips(d), 2);
    // The strip copies the new pattern, so it was built on this show and not kept from the first
    // one.
    EXPECT_EQ(d.bottomShadow->Current()->PixelAt(0, 0), Code(250, 395) ^ 0x5A5A5A);
}

TEST_F(FramedWndTest, EnterAndEscCloseOnceWithTheirCodes) {
    auto below = ShowBelow(800, 600);
    Dialog d(&window, 300, 200);
    d.Init();
    d.Show(&gActiveScreen.current);
    d.OnKeyDown(vk::Return, 0);
    d.OnKeyDown(vk::Escape, 0);  // already closed: nothing reaches the screen below
    ASSERT_EQ(below->closed.size(), 1u);
    // Enter closes with result 0, and the screen below becomes current again.
    EXPECT_EQ(below->closed[0], std::make_pair(static_cast<OEngine*>(&d), 0));
    EXPECT_EQ(gActiveScreen.current, below.get());

    d.Show(&gActiveScreen.current);
    d.OnKeyDown(vk::Escape, 0);
    ASSERT_EQ(below->closed.size(), 2u);
    // Esc after a fresh show closes with result 1.
    EXPECT_EQ(below->closed[1].second, 1);
}

TEST_F(FramedWndTest, EnterAndEscNeverReachAFocusedEditField) {
    Dialog d(&window, 300, 200);
    auto edit = std::make_unique<OClipEdit>();
    cliptest::AddAnimations(*edit, {1, 1, 1}, 60, 12);
    OClipEdit* e = d.Add(std::move(edit));
    d.Init();
    e->SetFocus(true);
    e->text = "ab";
    // The field has focus and text, yet Enter and Esc only count as OK and Cancel.
    d.OnKeyDown(vk::Return, 0);
    d.OnKeyDown(vk::Escape, 0);
    EXPECT_EQ(d.oks, 1);
    EXPECT_EQ(d.cancels, 1);
    EXPECT_EQ(e->text, "ab");
    d.OnKeyDown(vk::Delete, 0);  // other keys go to the field
    EXPECT_EQ(e->text, "b");
}

TEST_F(FramedWndTest, ButtonsAndTheClickSound) {
    Dialog d(&window, 300, 200);
    d.SetOkControl(Button(10, 10));
    d.SetCancelControl(Button(100, 10));
    d.Init();
    ASSERT_EQ(d.Controls().size(), 2u);
    struct Case {
        int pressX, releaseX;
        int oks, cancels;
        size_t sounds;
    };
    const Case cases[] = {
        {15, 15, 1, 0, 1},    // pressed and released over OK: a click and the sound
        {105, 105, 0, 1, 1},  // Cancel
        {200, 15, 0, 0, 1},   // released over a button that was not pressed: the sound only
        {200, 250, 0, 0, 0},  // over the background: nothing
    };
    for (const Case& c : cases) {
        d.oks = d.cancels = 0;
        effects.plays.clear();
        // Both buttons sit at y 10, so y 15 is on their row and the cases differ only in x.
        d.OnLButtonDown(c.pressX, 15);
        d.OnLButtonUp(c.releaseX, 15);
        EXPECT_EQ(d.oks, c.oks) << c.pressX;
        EXPECT_EQ(d.cancels, c.cancels) << c.pressX;
        ASSERT_EQ(effects.plays.size(), c.sounds) << c.pressX;
        if (c.sounds) {
            // The recorded effect is played with restart false.
            EXPECT_EQ(effects.plays[0], std::make_pair(0, false));
        }
    }
}

TEST_F(FramedWndTest, InitContentAndNullControls) {
    auto content = std::make_unique<OClip>();
    cliptest::AddSolidFrames(*content, 1, 100, 20);
    Dialog d(&window, 305, 200);
    // A null clip leaves content null and adds nothing.
    d.SetContent(nullptr);
    AFramedWnd base(&window, 0, 0, 305, 200, std::move(content));
    cliptest::AddSolidFrames(*base.Frame(), 1, 300, 195);
    base.Init();
    EXPECT_EQ(base.backgroundColor, 0xE6E6E6u);
    ASSERT_TRUE(base.content);
    // (305 - 100) / 2 with integer division.
    EXPECT_EQ(base.content->x, 102);
    EXPECT_EQ(base.Frame()->z, 10);
    // The frame and the content; no controls were given.
    EXPECT_EQ(base.Clips().size(), 2u);
    OClipButton other;
    base.OnButtonClick(&other);  // neither OK nor Cancel is set: nothing matches
    base.OnButtonClick(nullptr);
}

TEST_F(FramedWndTest, ShowWithNothingBelowAndCloseWhenNotShown) {
    Dialog d(&window, 300, 200);
    d.Init();
    d.Close(0);  // never shown
    OEngine* empty = nullptr;
    // An empty slot gives no screen below, so the show succeeds without shadow strips.
    EXPECT_TRUE(d.Show(&empty));
    EXPECT_EQ(ShadowClips(d), 0);
    d.Close(1);
    d.Close(1);
    // A null slot is refused.
    EXPECT_FALSE(d.Show(nullptr));
}

}  // namespace
