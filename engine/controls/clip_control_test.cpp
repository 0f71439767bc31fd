#include "engine/controls/clip_control.h"

#include <gtest/gtest.h>

#include "engine/clip/clip_testing.h"

using cliptest::AddAnimations;
using cliptest::Solid;

namespace {

// A button at (100, 50) whose pictures are 40 x 20.
// Filled the way screens fill controls: cloned from a picture set.
void Place(OClip& c, int pictures) {
    OClip set;
    for (int i = 0; i < pictures; ++i) set.AddAnimation()->AddFrame(Solid(40, 20, 0x101010u * (i + 1)));
    c.CloneFrom(&set);
    c.SetFrame(0, 0);
    c.x = 100;
    c.y = 50;
}

TEST(ClipButton, InclusiveRectangleAndVisibility) {
    OClipButton b;
    Place(b, 3);
    struct {
        int x, y;
        bool hit;
    } cases[] = {{100, 50, true}, {140, 70, true},  {141, 60, false},
                 {99, 60, false}, {120, 71, false}, {120, 49, false}};
    for (auto& c : cases) {
        b.pressed = false;
        EXPECT_EQ(b.OnLButtonDown(c.x, c.y), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(b.pressed, c.hit);
    }
    b.visible = false;
    b.pressed = false;
    EXPECT_FALSE(b.OnLButtonDown(120, 60));
    EXPECT_FALSE(b.pressed);
}

TEST(ClipButton, PixelExactUsesTheColourKeyOnly) {
    OClipButton b;
    b.AddFrame(Solid(40, 20, 0xFF00FF));
    b.AddFrame(Solid(10, 10, 0x00FF00));
    b.x = 100;
    b.y = 50;
    b.pixelExact = true;
    OBitmap& f = *b.frames[0];
    f.Row(5)[3 * 7] = 0x33;  // pixel (7, 5) differs from the key
    f.SetColorKey(0xFF00FF);
    f.AllocAlphaMask();  // a fully opaque mask changes nothing
    EXPECT_TRUE(b.OnLButtonDown(107, 55));
    EXPECT_FALSE(b.OnLButtonDown(108, 55));  // key colour
    EXPECT_FALSE(b.OnLButtonDown(140, 55));  // the inclusive column x + width lies outside the image
    f.colorKey = -1;                         // no key: every image pixel is taken
    EXPECT_TRUE(b.OnLButtonDown(108, 55));
    b.SetFrame(1);  // a smaller frame: outside it is transparent
    EXPECT_FALSE(b.IsTransparentAt(105, 55));
    EXPECT_TRUE(b.IsTransparentAt(115, 55));
    EXPECT_TRUE(b.IsTransparentAt(99.5, 55));
}

TEST(ClipButton, StateMachine) {
    OClipButton b;
    Place(b, 3);
    EXPECT_TRUE(b.OnMouseMove(110, 60, false));
    EXPECT_EQ(b.currentAnim, OClipButton::kHover);
    EXPECT_TRUE(b.OnLButtonDown(110, 60));
    EXPECT_EQ(b.currentAnim, OClipButton::kPressed);
    EXPECT_TRUE(b.OnMouseMove(111, 60, true));  // dragging over the pressed button
    EXPECT_EQ(b.currentAnim, OClipButton::kPressed);
    EXPECT_FALSE(b.OnMouseMove(10, 10, true));
    EXPECT_EQ(b.currentAnim, OClipButton::kNormal);
    EXPECT_TRUE(b.OnLButtonUp(110, 60));
    EXPECT_EQ(b.currentAnim, OClipButton::kHover);
    EXPECT_TRUE(b.pressed);  // the screen clears it
    EXPECT_FALSE(b.OnLButtonUp(10, 10));
    EXPECT_EQ(b.currentAnim, OClipButton::kNormal);

    OClipButton other;  // never pressed: dragging over it shows hover
    Place(other, 3);
    EXPECT_TRUE(other.OnMouseMove(110, 60, true));
    EXPECT_EQ(other.currentAnim, OClipButton::kHover);

    OClipButton two;  // hover picture out of range: picture 0
    Place(two, 2);
    two.OnMouseMove(110, 60, false);
    EXPECT_EQ(two.currentAnim, 0);
    two.OnLButtonDown(110, 60);
    EXPECT_EQ(two.currentAnim, 1);

    OClipButton plain;  // plain frames stay on frame 0
    cliptest::AddSolidFrames(plain, 3, 40, 20);
    plain.x = 100;
    plain.y = 50;
    for (int step = 0; step < 3; ++step) {
        plain.OnMouseMove(110, 60, false);
        plain.OnLButtonDown(110, 60);
        plain.OnLButtonUp(110, 60);
        EXPECT_EQ(plain.currentFrame, 0);
    }
}

TEST(ClipCheckBox, SixPictures) {
    OClipCheckBox c;
    Place(c, 6);
    ASSERT_EQ(c.layers.size(), 1u);  // the extra overlay left with the first fill
    EXPECT_TRUE(c.OnLButtonDown(110, 60));
    EXPECT_EQ(c.currentAnim, 2);
    EXPECT_TRUE(c.OnMouseMove(111, 60, true));  // held: the picture stays
    EXPECT_EQ(c.currentAnim, 2);
    EXPECT_TRUE(c.OnLButtonUp(110, 60));
    EXPECT_TRUE(c.checked);
    EXPECT_EQ(c.currentAnim, 3);
    EXPECT_FALSE(c.pressed);  // so the screen never reports a click
    EXPECT_TRUE(c.OnMouseMove(110, 60, false));
    EXPECT_EQ(c.currentAnim, 5);
    EXPECT_FALSE(c.OnMouseMove(0, 0, false));
    EXPECT_EQ(c.currentAnim, 1);
    EXPECT_FALSE(c.OnLButtonUp(0, 0));
    EXPECT_TRUE(c.checked);
    c.OnKeyDown(0, 0);
    EXPECT_FALSE(c.checked);
    EXPECT_EQ(c.currentAnim, 0);
    c.Check();
    EXPECT_EQ(c.currentAnim, 1);
}

TEST(ClipCheckBox, TwoPictures) {
    OClipCheckBox c;
    Place(c, 2);
    c.OnMouseMove(110, 60, false);
    EXPECT_EQ(c.currentAnim, 0);
    c.OnLButtonDown(110, 60);
    EXPECT_EQ(c.currentAnim, 0);
    c.OnLButtonUp(110, 60);
    EXPECT_EQ(c.currentAnim, 1);
    c.OnLButtonUp(110, 60);
    EXPECT_FALSE(c.checked);
    EXPECT_EQ(c.currentAnim, 0);

    OClipCheckBox empty;  // before any fill the overlay is a layer; deleted once
    EXPECT_EQ(empty.layers.size(), 2u);
}

}  // namespace
