/*
 * Tests the progress bar, radio group and digit counter against a screen that owns their clips:
 * where each clip is placed, how values and clicks light check boxes or move digits, and that
 * destroying a widget takes its clips off the screen. The widgets keep pointers to clips they hand
 * to the owner. The tests use templates whose frames all expire to check that those clips stay on
 * screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/clip/clip_testing.h"
#include "engine/screen/engine.h"
#include "engine/screen/screen_testing.h"
#include "toolkit/clip_num.h"
#include "toolkit/progress_bar.h"
#include "toolkit/radio_group.h"

namespace {

// A picture with two one-frame animations of w x h pixels.
std::unique_ptr<OClip> CheckPicture(int w = 12, int h = 8) {
    auto c = std::make_unique<OClip>();
    cliptest::AddAnimations(*c, {1, 1}, w, h);
    return c;
}

// Reads the checked state of each box, in order, so whole states can be compared.
std::vector<bool> Lit(const std::vector<OClipCheckBox*>& boxes) {
    std::vector<bool> out;
    for (const auto* b : boxes) out.push_back(b->checked);
    return out;
}

TEST(ProgressBar, SegmentPositions) {
    OEngine owner(nullptr, 0, 0, 800, 600);
    auto pic = CheckPicture(12);
    // Five segments from x = 40 at y 7, z 3, spaced 20. Each segment sits one spacing past the
    // previous one's right edge: 40 + 20 = 60, then 60 + 12 + 20 = 92.
    AProgressBar forward(&owner, 5, 40, 7, 3, 20, pic.get());
    EXPECT_EQ(forward.segments[0]->x, 60);
    EXPECT_EQ(forward.segments[1]->x, 80 + 12);
    EXPECT_EQ(forward.segments[4]->y, 7);
    EXPECT_EQ(forward.segments[4]->z, 3);
    // A negative spacing overlaps the segments: 40 - 9 = 31, then 31 + 12 - 9 = 34.
    AProgressBar overlapping(&owner, 5, 40, 0, 0, -9, pic.get());
    EXPECT_EQ(overlapping.segments[0]->x, 31);
    EXPECT_EQ(overlapping.segments[1]->x, 31 + 12 - 9);
    // Two bars of five segments, each segment registered as a control of the owner.
    EXPECT_EQ(owner.Controls().size(), 10u);
}

TEST(ProgressBar, ValuesAndClicks) {
    OEngine owner(nullptr, 0, 0, 800, 600);
    auto pic = CheckPicture();
    auto bar = std::make_unique<AProgressBar>(&owner, 5, 0, 0, 0, 2, pic.get());
    EXPECT_EQ(Lit(bar->segments), std::vector<bool>(5, false));
    // Segment i is lit when i <= value, so 0 lights one box and 5 lights all five.
    bar->SetValue(0);
    EXPECT_EQ(Lit(bar->segments), (std::vector<bool>{true, false, false, false, false}));
    bar->SetValue(5);
    EXPECT_EQ(Lit(bar->segments), std::vector<bool>(5, true));
    EXPECT_EQ(bar->value, 5);
    // A value past the segment count is ignored and the old value stays.
    bar->SetValue(6);
    EXPECT_EQ(bar->value, 5);

    OClipCheckBox foreign;
    // A clip that is not one of the bar's segments is refused and changes nothing.
    EXPECT_FALSE(bar->OnClick(&foreign));
    EXPECT_EQ(bar->value, 5);
    // A release toggles the box itself before the owner offers it to the slider.
    bar->segments[2]->checked = false;
    EXPECT_TRUE(bar->OnClick(bar->segments[2]));
    EXPECT_EQ(bar->value, 2);
    EXPECT_EQ(Lit(bar->segments), (std::vector<bool>{true, true, true, false, false}));

    // Destroying the bar removes every segment from the owner.
    bar.reset();
    EXPECT_TRUE(owner.Clips().empty());
}

TEST(RadioGroup, SelectAndClick) {
    OEngine owner(nullptr, 0, 0, 800, 600);
    std::vector<std::unique_ptr<OClip>> pics;
    std::vector<const OClip*> templates;
    for (int i = 0; i < 3; ++i) {
        pics.push_back(CheckPicture(20, 10));
        pics.back()->x = 10;
        // Templates stacked 30 apart at x 10, y 10, 40 and 70, all with z 3.
        pics.back()->y = 10 + 30 * i;
        pics.back()->z = 3;
        templates.push_back(pics.back().get());
    }
    // The boxes keep their templates' positions and depth, so the coordinates 500, 500, 9 and 7
    // are not where boxes[2] lands.
    ARadioGroup group(&owner, templates, 500, 500, 9, 7);
    EXPECT_EQ(group.boxes[2]->y, 70);
    EXPECT_EQ(group.boxes[2]->x, 10);
    EXPECT_EQ(group.boxes[2]->z, 3);
    EXPECT_EQ(Lit(group.boxes), std::vector<bool>(3, false));
    // Index 3 is past the last box, so nothing changes.
    group.Select(3);
    EXPECT_EQ(Lit(group.boxes), std::vector<bool>(3, false));
    group.Select(2);
    EXPECT_EQ(Lit(group.boxes), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(group.selected, 2u);

    // Clicking the selected box: it unchecks itself on release, the group checks it again.
    owner.OnLButtonDown(15, 75);
    // The release at (15,75) falls on boxes[2], which spans 10..30 by 70..80. The owner toggles
    // that box before the group's OnClick sees it.
    owner.OnLButtonUp(15, 75);
    EXPECT_TRUE(group.OnClick(group.boxes[2]));
    EXPECT_EQ(Lit(group.boxes), (std::vector<bool>{false, false, true}));
    // A release over boxes[0] toggles it on. The group's OnClick then makes it the only checked
    // box and the new selection.
    owner.OnLButtonUp(15, 15);
    EXPECT_TRUE(group.OnClick(group.boxes[0]));
    EXPECT_EQ(Lit(group.boxes), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(group.selected, 0u);
}

TEST(RadioGroup, WidthsWidenTheHitAreaOnlyWhenComplete) {
    OEngine owner(nullptr, 0, 0, 800, 600);
    auto a = CheckPicture(20, 10), b = CheckPicture(20, 10);
    b->y = 40;
    const std::vector<const OClip*> templates = {a.get(), b.get()};
    struct Case {
        std::vector<int> widths;
        int width;
    };
    // Widths apply only when every box has one. An empty list, or a list shorter than the boxes,
    // keeps the pictures' width of 20, so the point at x = 90 is inside only in the first case.
    const Case cases[] = {{{100, 100}, 100}, {{}, 20}, {{100}, 20}};
    for (const Case& c : cases) {
        ARadioGroup group(&owner, templates, 0, 0, 0, 0, c.widths);
        EXPECT_EQ(group.boxes[0]->width, c.width);
        EXPECT_EQ(group.boxes[0]->IsInside(90, 5), c.width == 100);
    }
    // Each group is destroyed at the end of its iteration and takes its boxes off the owner.
    EXPECT_TRUE(owner.Controls().empty());
}

// A widget keeps pointers to the clips it hands to its owner: pictures whose every script entry is the
// expire action must not end them there.
TEST(WidgetClips, PicturesThatExpireStayWithTheirWidgets) {
    // Show stores the owner through this slot.
    OEngine* slot = nullptr;
    OEngine owner(nullptr, 0, 0, 800, 600);
    owner.redrawMode = OEngine::kRedrawDirty;
    ASSERT_TRUE(owner.Show(&slot));
    auto box = CheckPicture();
    // Every frame of the check-box picture carries the expire action, as do the digit frames
    // below.
    cliptest::ExpireEveryFrame(*box);
    auto digits = std::make_unique<OClip>();
    cliptest::AddAnimations(*digits, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 10, 12);
    cliptest::ExpireEveryFrame(*digits);
    const std::vector<const OClip*> templates = {box.get(), box.get(), box.get()};
    AProgressBar bar(&owner, 5, 0, 0, 0, 2, box.get());
    ARadioGroup group(&owner, templates, 0, 100, 0, 0);
    AClipNum counter(&owner, digits.get(), 42, 3, 0, 200, 2, 0);
    struct Holder {
        const char* name;
        std::vector<const OClip*> clips;
    };
    const Holder holders[] = {
        {"slider segments", {bar.segments.begin(), bar.segments.end()}},
        {"radio boxes", {group.boxes.begin(), group.boxes.end()}},
        {"counter digits", {counter.digits.begin(), counter.digits.end()}},
    };
    for (int t = 0; t < 20; ++t) {
        owner.Tick(30);
        // Setting 317 with rolling, partway through the ticks, makes the digits run their scripts.
        if (t == 5) counter.SetValue(317, true);  // rolling digits run their scripts
    }
    for (const Holder& h : holders) {
        SCOPED_TRACE(h.name);
        ASSERT_FALSE(h.clips.empty());
        for (const OClip* c : h.clips) EXPECT_TRUE(screentest::OnScreen(owner, c));
    }
    // The owner's 11 clips are exactly the 5 segments, the 3 boxes and the 3 digits.
    EXPECT_EQ(owner.Clips().size(), 5u + 3u + 3u);
}

// ---- digit counter
// ------------------------------------------------------------------------------------------

class ClipNumTest : public ::testing::Test {
  protected:
    void SetUp() override {
        digits = std::make_unique<OClip>();
        // Ten animations, one per digit 0..9, each of four frames sized 10x12.
        cliptest::AddAnimations(*digits, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, 10, 12);
    }
    struct Place {
        int anim, frame;
        bool stopped;
    };
    // A snapshot of each place's animation, frame and stopped state.
    static std::vector<Place> Places(const AClipNum& n) {
        std::vector<Place> out;
        for (const OClip* d : n.digits) out.push_back({d->currentAnim, d->currentFrame, d->stopped});
        return out;
    }
    OEngine owner{nullptr, 0, 0, 800, 600};
    std::unique_ptr<OClip> digits;
};

TEST_F(ClipNumTest, LayoutAndWidth) {
    // Four places from x 100 with spacing -2 and depth -10. Each 10-wide digit advances the pen by
    // 10 - 2 = 8, so place 1 is at 108.
    AClipNum n(&owner, digits.get(), 0, 4, 100, 50, -2, -10);
    ASSERT_EQ(n.digits.size(), 4u);
    EXPECT_EQ(n.digits[1]->x, 108);
    EXPECT_EQ(n.digits[3]->y, 50);
    EXPECT_EQ(n.digits[3]->z, -10);
    // After four places the pen is at 100 + 4*8 = 132, so the width is 4*10 - 3*2 = 34.
    EXPECT_EQ(n.width, 34);  // pen 132 - x 100 - spacing (-2)
    EXPECT_EQ(owner.Clips().size(), 4u);
}

TEST_F(ClipNumTest, ValuesRollingAndStill) {
    AClipNum n(&owner, digits.get(), 0, 4, 0, 0, 0, 0);
    n.SetValue(0, true);
    for (const Place& p : Places(n)) {
        EXPECT_EQ(p.anim, 0);
        EXPECT_EQ(p.frame, 3);
        EXPECT_TRUE(p.stopped);
    }
    // 105 in four places: the leading place stays at rest on 0 at frame 3, and the three places of
    // 105 roll toward 1, 0 and 5.
    n.SetValue(105, true);
    const auto rolled = Places(n);
    EXPECT_TRUE(rolled[0].stopped);
    EXPECT_EQ(rolled[0].frame, 3);
    const int expected[] = {0, 1, 0, 5};
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(rolled[i].anim, expected[i]);
        EXPECT_FALSE(rolled[i].stopped);
        EXPECT_LT(rolled[i].frame, 3);
    }
    // Without rolling every place jumps to frame 0 of its digit's animation.
    n.SetValue(105, false);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Places(n)[i].anim, expected[i]);
        EXPECT_EQ(Places(n)[i].frame, 0);
        EXPECT_FALSE(Places(n)[i].stopped);
    }
    // 12345 has five digits for four places: the places show 2345, so the top digit is dropped.
    n.SetValue(12345, false);
    EXPECT_EQ(Places(n)[0].anim, 2);
    EXPECT_EQ(Places(n)[3].anim, 5);
    // Stopping the roll puts every place at rest on frame 3, the last of its four frames.
    n.SetRolling(false);
    for (const Place& p : Places(n)) {
        EXPECT_TRUE(p.stopped);
        EXPECT_EQ(p.frame, 3);
    }
    n.SetValue(-7, false);  // no digit pictures for a sign: the magnitude's digits
    EXPECT_EQ(Places(n)[3].anim, 7);
}

TEST_F(ClipNumTest, VisibilityAndDestruction) {
    auto n = std::make_unique<AClipNum>(&owner, digits.get(), 42, 3, 0, 0, 1, 0);
    // Visibility goes to all three of the counter's clips on the owner.
    n->SetVisible(false);
    EXPECT_EQ(owner.Clips().size(), 3u);
    for (const auto& c : owner.Clips()) EXPECT_FALSE(c->visible);
    n->SetVisible(true);
    for (const auto& c : owner.Clips()) EXPECT_TRUE(c->visible);
    n.reset();
    EXPECT_TRUE(owner.Clips().empty());
}

TEST_F(ClipNumTest, MissingTemplateFileShowsNothing) {
    // A template file that cannot be read adds no clips. The counter still keeps four places, and
    // the calls after it still run.
    AClipNum n(&owner, std::string("no/such/num.clp"), 12, 4, 0, 0, 0, 0);
    EXPECT_TRUE(owner.Clips().empty());
    n.SetValue(99, true);
    n.SetRolling(true);
    n.SetVisible(false);
    EXPECT_EQ(n.digits.size(), 4u);
}

}  // namespace
