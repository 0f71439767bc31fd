/*
 * Drives OClipEdit with a fixed 8-pixel measurer, so every width is a character count times 8 and
 * each scroll point can be worked out by hand. The fixture installs and removes that measurer and
 * zeroes the shared blink counter around each test. Make sizes a field so that its text area holds
 * exactly the given number of characters. The tests cover key and character sequences, cursor
 * geometry and blink, focus on press, focus across a reload, and the global text style being
 * restored.
 */
#include "engine/controls/clip_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/clip/clip_testing.h"
#include "platform/keys.h"

namespace {

constexpr int kCharWidth = 8;

class EditTest : public ::testing::Test {
  protected:
    void SetUp() override {
        OClipEdit::SetTextMeasurer(
            [](const TTextStyle&, std::string_view t) { return static_cast<int>(t.size()) * kCharWidth; });
        // The counter is static and shared, so one test's ticks would otherwise carry into the
        // next.
        OClipEdit::blinkAccumulator = 0;
    }
    // nullptr puts the font measurer back for the tests that follow.
    void TearDown() override { OClipEdit::SetTextMeasurer(nullptr); }

    // A field whose text area holds `chars` characters, at (10, 20).
    static void Make(OClipEdit& e, int chars) {
        OClip pictures;
        cliptest::AddAnimations(pictures, {1, 1, 1}, chars * kCharWidth + 4, 20);
        e.CloneFrom(&pictures);
        // The picture is chars * 8 + 4 wide and the clone sets viewWidth to that width; with a
        // text offset of 4, the area is exactly chars * 8 pixels, 80 for ten.
        e.textOffsetX = 4;
        e.textOffsetY = 2;
        e.x = 10;
        e.y = 20;
    }
};

struct Op {
    bool key;
    int code;
};
std::vector<Op> Chars(const std::string& s) {
    std::vector<Op> v;
    // Going through unsigned char keeps each code in 0 to 255; the loop below narrows it to signed
    // char, so 233 arrives negative and is refused like a control.
    for (char c : s) v.push_back({false, static_cast<unsigned char>(c)});
    return v;
}
std::vector<Op> operator+(std::vector<Op> a, const std::vector<Op>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<Op> Key(int k, int times = 1) {
    return std::vector<Op>(static_cast<size_t>(times), Op{true, k});
}
std::vector<Op> Char(int c, int times = 1) {
    return std::vector<Op>(static_cast<size_t>(times), Op{false, c});
}

TEST_F(EditTest, KeyAndCharacterSequences) {
    struct Case {
        const char* name;
        int maxLength, areaChars;
        std::vector<Op> ops;
        std::string text;
        int cursor, firstVisible;
    };
    const std::string twenty = "abcdefghijklmnopqrst";
    // Worked case: typing twenty characters leaves firstVisible 10 and cursor 20; ten Lefts walk
    // the cursor down to 10, then the next two find it on firstVisible and scroll back with it,
    // ending at 8 and 8.
    const std::vector<Case> cases = {
        {"max length keeps the first three", 3, 10, Chars("abcd"), "abc", 3, 0},
        {"a full field ignores more", 3, 10, Chars("abc") + Key(vk::Home) + Key(vk::Right) + Chars("xy"),
         "abc", 1, 0},
        {"codes from 128 and controls insert nothing, DEL neither", 50, 10,
         Char(233) + Char(1) + Char(27) + Chars("a") + Char(127), "a", 1, 0},
        {"backspace at 0 and delete at the end", 50, 10,
         Chars("ab") + Key(vk::Delete) + Key(vk::Home) + Char(8), "ab", 0, 0},
        {"delete and backspace in the middle", 50, 10,
         Chars("abcd") + Key(vk::Left, 2) + Key(vk::Delete) + Char(8), "ad", 1, 0},
        {"tab and enter change nothing", 50, 10, Chars("ab") + Char(9) + Char(13), "ab", 2, 0},
        {"the eleventh character scrolls", 50, 10, Chars("abcdefghijk"), "abcdefghijk", 11, 1},
        {"right scrolls one step later than typing", 50, 10,
         Chars("abcdefghijkl") + Key(vk::Home) + Key(vk::Right, 11), "abcdefghijkl", 11, 0},
        {"and then scrolls", 50, 10, Chars("abcdefghijkl") + Key(vk::Home) + Key(vk::Right, 12),
         "abcdefghijkl", 12, 1},
        {"end shows the tail and one more", 50, 10, Chars(twenty) + Key(vk::Home) + Key(vk::End), twenty, 20,
         9},
        {"home shows the start", 50, 10, Chars(twenty) + Key(vk::Home), twenty, 0, 0},
        {"left at the first visible scrolls back", 50, 10, Chars(twenty) + Key(vk::Left, 12), twenty, 8, 8},
        {"backspace refits like end", 50, 10, Chars(twenty) + Char(8, 2), twenty.substr(0, 18), 18, 7},
        {"right at the end does nothing", 50, 10, Chars("ab") + Key(vk::Right), "ab", 2, 0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        OClipEdit e;
        Make(e, tc.areaChars);
        e.maxLength = tc.maxLength;
        e.SetFocus(true);
        for (const Op& op : tc.ops) {
            if (op.key)
                e.OnKeyDown(op.code, 0);
            else
                e.OnChar(static_cast<signed char>(op.code), 0);
            // The cursor must never pass the end of the text after any single step.
            ASSERT_LE(e.cursor, static_cast<int>(e.text.size()));
        }
        EXPECT_EQ(e.text, tc.text);
        EXPECT_EQ(e.cursor, tc.cursor);
        EXPECT_EQ(e.firstVisible, tc.firstVisible);
    }
}

TEST_F(EditTest, CursorGeometryAndBlink) {
    OClipEdit e;
    Make(e, 10);
    e.style.size = 12;
    e.style.color = 0x0000FF;
    e.style.background = 0xFFFFFF;
    e.SetFocus(true);
    ASSERT_TRUE(e.CursorShown());
    EXPECT_EQ(e.layers.back(), &e.CursorBitmap());
    const OBitmap& c = e.CursorBitmap();
    EXPECT_EQ(c.Width(), 2);
    EXPECT_EQ(c.Height(), 12);
    // With empty text the cursor sits at the text offset, 4, and textOffsetY 2 plus 3 gives 5.
    EXPECT_EQ(c.drawOffsetX, 4);
    EXPECT_EQ(c.drawOffsetY, 5);
    EXPECT_EQ(c.PixelAt(0, 0), 0x0000FFu);

    for (int i = 0; i < 10; ++i) e.Tick(30);
    EXPECT_EQ(c.PixelAt(0, 0), 0x0000FFu);
    // Ten ticks make exactly 300 ms, which is not past the limit; the eleventh makes 330.
    e.Tick(30);  // the eleventh tick passes 300 ms
    EXPECT_EQ(c.PixelAt(0, 0), 0xFFFFFFu);
    e.OnChar('a', 0);
    EXPECT_EQ(c.drawOffsetX, 4 + kCharWidth);

    // A cursor one character past the area stays on the field.
    for (char ch : std::string("bcdefghij")) e.OnChar(ch, 0);
    e.OnKeyDown(vk::Home, 0);
    e.OnKeyDown(vk::End, 0);
    e.OnKeyDown(vk::Home, 0);
    for (int i = 0; i < 10; ++i) e.OnKeyDown(vk::Right, 0);
    EXPECT_EQ(e.firstVisible, 0);
    // Ten characters fill the area without scrolling, so the cursor would sit at 4 + 80 = 84, the
    // field's full width; the clamp pulls it back to 82.
    EXPECT_LE(c.drawOffsetX + c.Width(), e.width);
}

TEST_F(EditTest, PressInsideFocusesAndRewinds) {
    OClipEdit e;
    Make(e, 10);
    e.OnChar('a', 0);
    e.OnChar('b', 0);
    EXPECT_TRUE(e.OnLButtonDown(15, 25));
    EXPECT_TRUE(e.keyboardFocus);
    // Taking focus puts the cursor back to 0 although typing 'ab' left it at 2; picture 1 is the
    // pressed picture, while pressed itself stays false.
    EXPECT_EQ(e.cursor, 0);
    EXPECT_EQ(e.currentAnim, 1);
    EXPECT_FALSE(e.pressed);
    EXPECT_TRUE(e.OnMouseMove(15, 25, false));
    EXPECT_EQ(e.currentAnim, 2);
    EXPECT_FALSE(e.OnLButtonDown(500, 25));
    EXPECT_FALSE(e.keyboardFocus);
    EXPECT_FALSE(e.CursorShown());
}

TEST_F(EditTest, FocusSurvivesReload) {
    OClipEdit e;
    Make(e, 10);
    e.SetFocus(true);
    OClip other;
    cliptest::AddAnimations(other, {1, 1, 1}, 60, 30);
    e.CloneFrom(&other);  // the layer list is rebuilt without the cursor
    EXPECT_EQ(e.viewWidth, 60);
    EXPECT_FALSE(e.CursorShown());
    e.SetFocus(false);
    // Unfocusing after the reload changes nothing, since the cursor layer is already gone; the
    // list holds an entry from the reload, then the text overlay.
    ASSERT_EQ(e.layers.size(), 2u);
    EXPECT_EQ(e.layers[1], &e.TextBitmap());
    EXPECT_NE(e.layers[0], nullptr);
    e.SetFocus(true);
    ASSERT_EQ(e.layers.size(), 3u);
    EXPECT_EQ(e.layers[2], &e.CursorBitmap());
    e.SetFocus(true);
    // A second focus does not add the cursor layer again.
    EXPECT_EQ(e.layers.size(), 3u);
}

TEST_F(EditTest, RenderLeavesTheGlobalStyleAlone) {
    OClipEdit e;
    Make(e, 10);
    e.style.color = 0x123456;
    e.style.size = 20;
    const TTextStyle before = gTextStyle;
    e.text = "hello";
    e.RenderText();
    EXPECT_EQ(gTextStyle.color, before.color);
    EXPECT_EQ(gTextStyle.size, before.size);
    EXPECT_EQ(gTextStyle.background, before.background);
    // The text bitmap spans viewWidth 84 less the offset 4.
    EXPECT_EQ(e.TextBitmap().Width(), 10 * kCharWidth);
    EXPECT_EQ(e.TextBitmap().drawOffsetX, 4);
    EXPECT_EQ(e.TextBitmap().colorKey, 0xFFFFFF);
    EXPECT_FALSE(e.drawn.visible);
}

}  // namespace
