// Every clip a dialog or a widget keeps a pointer to (the dialog's frame, content, OK and Cancel controls and
// shadow; slider segments, radio boxes, counter digits, the text box's parts) stays on its screen whatever
// its pictures' scripts or its lifetime say, while the pointer hovers, presses and the widgets change.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/clip/clip_testing.h"
#include "engine/screen/screen_testing.h"
#include "toolkit/clip_num.h"
#include "toolkit/framed_wnd.h"
#include "toolkit/progress_bar.h"
#include "toolkit/radio_group.h"
#include "toolkit/text_box.h"
#include "toolkit/text_testing.h"

namespace {

// Each test picture's animations have this many frames, so a fixture's expireFrame falls in 0..2.
constexpr int kFrames = 3;
constexpr int kTick = 30;

using Fixture = cliptest::EndingCase;

// `anims` animations of kFrames solid frames, the fixture's frame carrying the expire action.
template <class T = OClip>
std::unique_ptr<T> Picture(const Fixture& fx, int anims, int w, int h) {
    auto c = std::make_unique<T>();
    // Animation a is filled with 0x300000 + a*0x2000, so the animations of one picture differ in
    // colour, for example 0x302000 for a = 1.
    for (int a = 0; a < anims; ++a) {
        OClip* anim = c->AddAnimation();
        cliptest::AddSolidFrames(*anim, kFrames, w, h, 0x300000u + static_cast<uint32_t>(a) * 0x2000);
        // Only the fixture's expireFrame carries the expire action; every other frame steps to the
        // next, so a picture reaches expiry once per pass through its frames.
        for (int f = 0; f < kFrames; ++f)
            anim->frames[static_cast<size_t>(f)]->frameAction =
                f == fx.expireFrame ? kFrameExpire : kFrameNext;
    }
    // Starts on animation 0, frame 0, so the script runs from the start on the first tick.
    c->SetFrame(0, 0);
    return c;
}

class WatchedDialog : public AFramedWnd {
  public:
    // The content picture is 200x40 and the two 3-animation buttons go at (20,250) and (300,250)
    // as OK and Cancel. The frame is then cloned from a 395x295 picture that carries the same
    // expire script.
    WatchedDialog(OWindow* window, const Fixture& fx)
        : AFramedWnd(window, 100, 50, 400, 300, Picture(fx, 1, 200, 40), Control(fx, 20, 250),
                     Control(fx, 300, 250)) {
        Frame()->CloneFrom(Picture(fx, 1, 395, 295).get());
    }
    // Every clip the dialog ends is recorded here, so the loop can fail on the first one.
    void OnClipRemoved(OClip* clip) override { ended.push_back(clip); }
    std::vector<OClip*> ended;

  private:
    // A button with three animations, placed at (x, y) in dialog coordinates.
    static std::unique_ptr<OClipControl> Control(const Fixture& fx, int x, int y) {
        auto b = Picture<OClipButton>(fx, 3, 40, 16);
        b->x = x;
        b->y = y;
        return b;
    }
};

class HeldWidgetClipsTest : public screentest::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Clears any screen a previous test left current, so below's Show installs it as the only
        // current screen.
        gActiveScreen = {};
        // An 800x600 screen with a solid backdrop lies under the dialog. The dialog's shadow is
        // built from what is on screen below it.
        below = std::make_unique<OEngine>(&window, 0, 0, 800, 600);
        auto backdrop = std::make_unique<OClip>();
        cliptest::AddSolidFrames(*backdrop, 1, 800, 600, 0x406080);
        below->AddClip(std::move(backdrop));
        ASSERT_TRUE(below->Show(&gActiveScreen.current));
    }
    // Leaves no current screen behind for the next test.
    void TearDown() override { gActiveScreen = {}; }

    std::unique_ptr<OEngine> below;
    texttest::FixedRenderer renderer;
};

TEST_F(HeldWidgetClipsTest, NoScriptFrameOrLifetimeEndsAClipADialogOrWidgetHolds) {
    // One pass per ending case: each places the expire action on a different frame, or gives the
    // clips a lifetime.
    for (const Fixture& fx : cliptest::EndingCases(kFrames)) {
        SCOPED_TRACE(fx.name);
        WatchedDialog dialog(&window, fx);
        ASSERT_TRUE(dialog.Init());
        auto segment = Picture(fx, 2, 12, 8);
        auto box = Picture(fx, 6, 12, 8);
        auto digits = Picture(fx, 10, 10, 12);
        auto arrow = Picture<OClipButton>(fx, 3, 16, 16);
        auto thumb = Picture<OClipButton>(fx, 3, 16, 20);
        auto track = Picture(fx, 1, 16, 120);
        auto background = Picture(fx, 1, 200, 120);
        // The three radio boxes share one template, so each is cloned from the same picture.
        const std::vector<const OClip*> boxes = {box.get(), box.get(), box.get()};
        AProgressBar bar(&dialog, 5, 10, 60, 0, 2, segment.get());
        ARadioGroup group(&dialog, boxes, 10, 80, 0, 20);
        AClipNum counter(&dialog, digits.get(), 42, 3, 10, 110, 2, 0);
        ATextBox::Params p;
        p.x = 150;
        p.y = 60;
        p.width = 200;
        p.up = arrow.get();
        p.down = arrow.get();
        p.thumb = thumb.get();
        p.track = track.get();
        p.background = background.get();
        // The fixed-width renderer makes the text box's layout independent of the platform's
        // fonts.
        p.renderer = &renderer;
        ATextBox text(&dialog, p, "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine\nten");
        ASSERT_TRUE(dialog.Show(&gActiveScreen.current));

        // Maps each clip the dialog holds to the name of its holder; the two arrows share a name
        // because they share one template.
        std::map<const OClip*, std::string> holders = {
            {dialog.Frame(), "dialog frame"}, {dialog.content, "dialog content"},
            {dialog.okControl, "OK control"}, {dialog.cancelControl, "Cancel control"},
            {text.up, "text box arrow"},      {text.down, "text box arrow"},
            {text.thumb, "text box thumb"},   {text.track, "text box track"},
            {text.text, "text box text"},     {text.background, "text box background"},
        };
        for (const OClip* c : bar.segments) holders[c] = "slider segment";
        for (const OClip* c : group.boxes) holders[c] = "radio box";
        for (const OClip* c : counter.digits) holders[c] = "counter digit";
        // Any dialog clip no widget has named yet is counted as the shadow.
        for (const auto& c : dialog.Clips())
            if (!holders.count(c.get())) holders[c.get()] = "dialog shadow";
        // The sizes match only if every widget clip is in the dialog's list and every clip in that
        // list has a holder.
        ASSERT_EQ(holders.size(), dialog.Clips().size()) << "every clip of the dialog has its holder";

        // Records, per holder name, whether at least one of its clips was brought to its end: by a
        // lifetime, or by an expire action falling due within a tick.
        std::map<std::string, bool> reached;
        const std::vector<OClipControl*> controls = dialog.Controls();
        // Over 400 ticks the pointer moves every 20 ticks, so the 20 rests cycle through the
        // controls. For example, t = 60 rests on control 3 modulo the control count.
        for (int t = 0; t < 400; ++t) {
            // The pointer rests on each control long enough for its pictures to run their frames, and
            // presses every other one (the boxes toggle; OK and Cancel do nothing here).
            if (t % 20 == 0) {
                OClipControl* c = controls[static_cast<size_t>(t / 20) % controls.size()];
                // Three pixels in from the control's top-left, moved from dialog to window
                // coordinates, so the point lies on the control.
                const int wx = static_cast<int>(c->x) + 3 + dialog.x,
                          wy = static_cast<int>(c->y) + 3 + dialog.y;
                dialog.OnMouseMove(wx, wy);
                if (t % 40 == 0) {
                    // The text box takes what the dialog returns for the press and the release, so
                    // its arrows and thumb see the click as well.
                    text.OnLButtonDown(dialog.OnLButtonDown(wx, wy));
                    text.OnLButtonUp(dialog.OnLButtonUp(wx, wy));
                }
            }
            // Every 50 ticks the counter shows t; it rolls only when t is a multiple of 100. For
            // example, t = 100 rolls and t = 150 jumps.
            if (t % 50 == 0) counter.SetValue(t, t % 100 == 0);
            for (const auto& c : dialog.Clips()) {
                const std::string& holder = holders[c.get()];
                if (fx.lifetime) {
                    // A clip with no lifetime (negative) gets 60, two ticks, so it would run out
                    // soon unless its holder keeps it. Clips that already have a lifetime keep
                    // theirs.
                    if (c->lifetime < 0) c->lifetime = 2 * kTick;
                    reached[holder] = true;
                } else if (cliptest::ExpireDue(*c, kTick)) {
                    reached[holder] = true;
                }
            }
            text.Tick();
            dialog.Tick(kTick);
            // The streamed message reads ended.front() only when the assertion fails, so the empty
            // case never touches it.
            ASSERT_TRUE(dialog.ended.empty())
                << "the dialog ended the " << holders[dialog.ended.front()] << " under its holder";
        }
        for (const auto& [clip, holder] : holders) {
            // Every held clip must still be on the dialog's screen after all 400 ticks.
            EXPECT_TRUE(screentest::OnScreen(dialog, clip)) << holder;
            // Pictures made of text or of the screen below carry no script: only a lifetime reaches them.
            const bool scripted = holder != "dialog shadow" && holder != "text box text";
            if (fx.lifetime || scripted) {
                EXPECT_TRUE(reached[holder]) << "no " << holder << " reached its end";
            }
        }
        // Closes the dialog before its widgets and pictures go out of scope at the end of the
        // case.
        dialog.Close(AFramedWnd::kResultCancel);
    }
}

}  // namespace
