#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/bitmap.h"
#include "engine/graphics/text_style.h"
#include "platform/text.h"

namespace {

class Text : public ::testing::Test {
  protected:
    void SetUp() override { InitTextDefaults(); }
    void TearDown() override { InitTextDefaults(); }
};

// Bounding box of the pixels that differ from `bg`.
ORect Ink(const OBitmap& b, uint32_t bg) {
    ORect r{b.Width(), b.Height(), -1, -1};
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.PixelAt(x, y) != bg) {
                r.left = std::min(r.left, x), r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1), r.bottom = std::max(r.bottom, y + 1);
            }
    return r;
}

}  // namespace

TEST_F(Text, FontPixelHeightAt96Dpi) {
    EXPECT_EQ(platform::FontPixelHeight(12), 16);
    EXPECT_EQ(platform::FontPixelHeight(10), 13);
    EXPECT_EQ(platform::FontPixelHeight(9), 12);
    EXPECT_EQ(platform::FontPixelHeight(-12), -16);
}

// The faces and sizes the screens use; the metric-compatible faces make these numbers stable.
TEST_F(Text, MeasuresAreStableForTheGamesStyles) {
    struct Case {
        const char* face;
        int size;
        uint32_t bits;
        int spaceWidth, wHeight;
    } cases[] = {
        {"Arial", 10, 0, 4, 15},         {"Arial", 12, 0, 4, 18},           {"Arial", 12, kTextBold, 4, 18},
        {"Arial", 14, kTextBold, 5, 22}, {"Times New Roman", 12, 0, 4, 18},
    };
    OBitmap b(8, 8);
    for (const auto& c : cases) {
        gTextStyle.SetFace(c.face);
        gTextStyle.size = c.size;
        gTextStyle.bits = c.bits;
        int w = 0, h = 0;
        ASSERT_TRUE(b.MeasureText(" ", &w, nullptr));
        ASSERT_TRUE(b.MeasureText("W", nullptr, &h));
        EXPECT_EQ(w, c.spaceWidth) << c.face << " " << c.size;
        EXPECT_EQ(h, c.wHeight) << c.face << " " << c.size;
    }
}

TEST_F(Text, WidthIsTheSumOfAdvances) {
    OBitmap b(8, 8);
    int a = 0, v = 0, av = 0;
    ASSERT_TRUE(b.MeasureText("A", &a, nullptr));
    ASSERT_TRUE(b.MeasureText("V", &v, nullptr));
    ASSERT_TRUE(b.MeasureText("AV", &av, nullptr));
    EXPECT_EQ(av, a + v);  // no kerning
    int bold = 0, plain = 0;
    const char* line = "The quick brown fox jumps over the lazy dog";
    ASSERT_TRUE(b.MeasureText(line, &plain, nullptr));
    gTextStyle.bits = kTextBold;
    ASSERT_TRUE(b.MeasureText(line, &bold, nullptr));
    EXPECT_GT(bold, plain);
}

TEST_F(Text, CellIsOpaqueAndStartsOneRowAboveY) {
    OBitmap b;
    b.Create(60, 40, 0x000000);
    gTextStyle.color = 0xFFFFFF;
    gTextStyle.background = 0xFF0000;
    int w = 0, h = 0;
    ASSERT_TRUE(b.MeasureText("  ", &w, &h));
    ASSERT_TRUE(b.DrawText("  ", 10, 5));
    EXPECT_EQ(Ink(b, 0), (ORect{10, 4, 10 + w, 4 + h}));
    EXPECT_EQ(b.PixelAt(10, 4), 0xFF0000u);
}

TEST_F(Text, TopRowIsLostAtYZero) {
    gTextStyle.color = 0x000000;
    gTextStyle.background = 0xFFFFFF;
    OBitmap at0, at3;
    at0.Create(40, 30, 0x808080);
    at3.Create(40, 30, 0x808080);
    ASSERT_TRUE(at0.DrawText("Wg", 2, 0));
    ASSERT_TRUE(at3.DrawText("Wg", 2, 3));
    // The same glyph pixels, three rows apart; the cell's first row is gone at y = 0.
    for (int y = 0; y + 3 < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(at0.PixelAt(x, y), at3.PixelAt(x, y + 3)) << x << "," << y;
    EXPECT_EQ(at3.PixelAt(2, 2), 0xFFFFFFu);
    EXPECT_EQ(at3.PixelAt(2, 1), 0x808080u);
}

TEST_F(Text, GlyphsAreRealAndClipped) {
    OBitmap b;
    b.Create(30, 20, 0xFFFFFF);
    gTextStyle.size = 14;
    ASSERT_TRUE(b.DrawText("Wide text that runs off", -7, 12));
    ASSERT_TRUE(b.DrawText("x", 1000, -1000));
    int dark = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) dark += (b.PixelAt(x, y) & 0xFF) < 0x40;
    EXPECT_GT(dark, 10);
    // A bitmap packed beside another in one section keeps text inside its own columns.
    auto s = std::make_shared<DibSection>();
    ASSERT_TRUE(s->Create(40, 20));
    OBitmap left(20, 20, s), right(20, 20, s);
    left.fillColor = right.fillColor = 0xFFFFFF;
    left.Fill();
    right.Fill();
    ASSERT_TRUE(right.DrawText("W", 2, 4));
    EXPECT_EQ(Ink(left, 0xFFFFFF).right, -1);
    EXPECT_GT(Ink(right, 0xFFFFFF).right, 2);
}

// A word far longer than any line (20 million letters at the largest size): measured without overflow, as
// its first kMaxTextLetters letters, and drawn only where it lands, wherever it starts.
TEST_F(Text, HugeWordIsMeasuredWithoutOverflowAndDrawnClipped) {
    gTextStyle.size = 128;
    gTextStyle.bits = kTextUnderline;
    gTextStyle.color = 0x000000;
    gTextStyle.background = 0xFFFFFF;
    const std::string word(20'000'000, 'W');
    OBitmap b;
    b.Create(40, 30, 0x808080);
    int w = 0, h = 0, capped = 0;
    ASSERT_TRUE(b.MeasureText(word.c_str(), &w, &h));
    ASSERT_TRUE(b.MeasureText(word.substr(0, platform::kMaxTextLetters).c_str(), &capped, nullptr));
    ASSERT_GT(w, 40);
    EXPECT_EQ(w, capped);
    // Off the bitmap on every side, near the ends of the int range too: nothing changes.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {-w, 0}, {40, 0}, {0, -h}, {0, 31}, {INT_MAX - 3, 0}, {INT_MIN, INT_MIN}, {0, INT_MAX - 3}}) {
        ASSERT_TRUE(b.DrawText(word.c_str(), x, y));
        EXPECT_EQ(Ink(b, 0x808080).right, -1) << x << "," << y;
    }
    // Its last letters, just inside the left edge.
    ASSERT_TRUE(b.DrawText(word.c_str(), 30 - w, 2));
    const ORect ink = Ink(b, 0x808080);
    EXPECT_EQ(ink.left, 0);
    EXPECT_EQ(ink.right, 30);
}

// Every letter at the largest sizes in four styles makes more glyph pixels than the renderer keeps: it drops
// them all on the way and renders them again when needed, measuring and drawing the same as before.
TEST_F(Text, GlyphsDroppedPastTheBudgetComeBackTheSame) {
    gTextStyle.size = 128;
    gTextStyle.color = 0x000000;
    gTextStyle.background = 0xFFFFFF;
    OBitmap before, after;
    before.Create(200, 180, 0xFFFFFF);
    after.Create(200, 180, 0xFFFFFF);
    int w0 = 0, w1 = 0;
    ASSERT_TRUE(before.MeasureText("Wg&", &w0, nullptr));
    ASSERT_TRUE(before.DrawText("Wg&", 2, 170));
    std::string letters;
    for (int c = 33; c < 256; ++c) letters += static_cast<char>(c);
    for (int size = 128; size > 100; size -= 2)
        for (uint32_t bits :
             {0u, uint32_t{kTextBold}, uint32_t{kTextItalic}, uint32_t{kTextBold | kTextItalic}}) {
            gTextStyle.size = size;
            gTextStyle.bits = bits;
            ASSERT_TRUE(after.MeasureText(letters.c_str(), nullptr, nullptr));
        }
    gTextStyle.size = 128;
    gTextStyle.bits = 0;
    ASSERT_TRUE(after.MeasureText("Wg&", &w1, nullptr));
    ASSERT_TRUE(after.DrawText("Wg&", 2, 170));
    EXPECT_EQ(w1, w0);
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(after.PixelAt(x, y), before.PixelAt(x, y)) << x << "," << y;
}
