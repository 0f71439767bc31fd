#include "engine/graphics/bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <utility>

#include "engine/graphics/picture_budget.h"

namespace {

OBitmap Solid(int w, int h, uint32_t color) {
    OBitmap b;
    b.Create(w, h, color);
    return b;
}

void Set(OBitmap& b, int x, int y, uint32_t c) {
    uint8_t* p = b.Row(y) + x * 3;
    p[0] = c & 0xFF, p[1] = (c >> 8) & 0xFF, p[2] = (c >> 16) & 0xFF;
}

}  // namespace

TEST(DibSection, StrideAndSpareRow) {
    EXPECT_EQ(DibSection::StrideFor(3), 12);
    EXPECT_EQ(DibSection::StrideFor(4), 12);
    EXPECT_EQ(DibSection::StrideFor(5), 16);
    OBitmap b(5, 7);
    ASSERT_TRUE(b.HasPixels());
    EXPECT_EQ(b.Data()->section->stride, 16);
    EXPECT_EQ(b.Data()->section->height, 7);
    // Image row 0 is the last memory row before the spare row; row h-1 is memory row 0.
    EXPECT_EQ(b.Row(6), b.Data()->section->bits);
    EXPECT_EQ(b.Row(0), b.Data()->section->bits + 6 * 16);
}

TEST(DibSection, PacksBitmapsLeftToRightAndLivesWhileUsed) {
    auto section = std::make_shared<DibSection>();
    ASSERT_TRUE(section->Create(30, 8));
    auto a = std::make_unique<OBitmap>(10, 8, section);
    auto b = std::make_unique<OBitmap>(20, 4, section);
    const std::weak_ptr<DibSection> users = std::exchange(section, nullptr);
    EXPECT_EQ(a->Data()->sectionColumn, 0);
    EXPECT_EQ(b->Data()->sectionColumn, 10);
    EXPECT_EQ(users.lock()->nextFreeX, 30);
    EXPECT_EQ(users.use_count(), 2);
    a.reset();
    EXPECT_EQ(users.use_count(), 1);  // still alive: the sanitizer build would flag a use after free
    b.reset();                        // the last user deletes the section (a leak would show under LSan)
    EXPECT_TRUE(users.expired());
}

TEST(DibSection, RefusesABitmapThatDoesNotFit) {
    auto section = std::make_shared<DibSection>();  // owned by its users once attached
    ASSERT_TRUE(section->Create(16, 8));
    OBitmap wide(12, 8, section);
    OBitmap over;
    EXPECT_FALSE(over.Create(8, 8, -1, section));  // only 4 columns left
    EXPECT_FALSE(over.HasPixels());
    OBitmap tall;
    EXPECT_FALSE(tall.Create(2, 9, -1, section));
    EXPECT_EQ(section.use_count() - 1, 1);  // users besides this test
    EXPECT_EQ(section->nextFreeX, 12);
    wide.Reset();  // the last user frees the section; the refused ones never held it
}

TEST(OBitmap, FailedOrEmptyPixelsAreHarmless) {
    OBitmap none;
    EXPECT_FALSE(none.HasPixels());
    EXPECT_FALSE(none.Create(0, 5));
    EXPECT_FALSE(none.Create(100000, 100000));  // refused, and its section released (LSan)
    none.AllocAlphaMask();                      // released with the failed section (LSan)
    none.Fill();
    none.SetColorKey(-1);
    EXPECT_EQ(none.colorKey, -1);
    OBitmap dst = Solid(4, 4, 0x112233);
    dst.Draw(&none, 0, 0);
    none.Draw(&dst, 0, 0);
    EXPECT_EQ(dst.PixelAt(0, 0), 0x112233u);
    EXPECT_FALSE(none.DrawText("x", 0, 0));
    int w = -1;
    EXPECT_FALSE(none.MeasureText("x", &w, nullptr));
    EXPECT_EQ(w, -1);
}

TEST(OBitmap, ClonesSharePixelsThroughTheOwnerCount) {
    auto a = std::make_unique<OBitmap>(4, 4);
    a->drawMode = 7;
    a->colorKey = 0x123456;
    a->drawOffsetX = 3;
    a->fillColor = 0xABCDEF;
    a->frameAction = 2;
    auto clone = std::make_unique<OBitmap>(*a);
    EXPECT_EQ(a->Data(), clone->Data());
    EXPECT_EQ(a->Data().use_count() - 1, 1);
    EXPECT_EQ(clone->drawMode, 7);
    EXPECT_EQ(clone->colorKey, 0x123456);
    EXPECT_EQ(clone->drawOffsetX, 3);
    EXPECT_EQ(clone->fillColor, 0xFFFFFFu);  // not copied
    EXPECT_EQ(clone->frameAction, 0);        // not copied
    Set(*a, 1, 1, 0x00FF00);
    EXPECT_EQ(clone->PixelAt(1, 1), 0x00FF00u);
    clone.reset();
    EXPECT_EQ(a->Data().use_count() - 1, 0);
    EXPECT_EQ(a->PixelAt(1, 1), 0x00FF00u);
    // The last owner may go first too.
    auto b = std::make_unique<OBitmap>(*a);
    a.reset();
    EXPECT_EQ(b->PixelAt(1, 1), 0x00FF00u);
}

TEST(OBitmap, FillClipsToTheImage) {
    OBitmap b = Solid(6, 4, 0x000000);
    b.fillColor = 0xFF0000;
    ORect r{-5, -5, 3, 2};
    b.Fill(&r);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(b.PixelAt(x, y), (x < 3 && y < 2) ? 0xFF0000u : 0u) << x << "," << y;
    ORect empty{4, 1, 4, 3};
    b.fillColor = 0x00FF00;
    b.Fill(&empty);
    EXPECT_EQ(b.PixelAt(4, 1), 0u);
}

// A fill writes its rectangle's pixels and no other byte of the section: not the neighbours packed beside it,
// not the rows' padding, not the spare row.
TEST(OBitmap, FillWritesOnlyItsRectangleInASharedSection) {
    const struct {
        ORect r;
        int l, t, right, bottom;  // the pixels expected filled
    } cases[] = {
        {{0, 0, 7, 5}, 0, 0, 7, 5}, {{-5, -5, 3, 2}, 0, 0, 3, 2}, {{2, 1, 3, 4}, 2, 1, 3, 4},
        {{1, 4, 6, 9}, 1, 4, 6, 5}, {{6, 0, 99, 99}, 6, 0, 7, 5}, {{0, 2, 7, 3}, 0, 2, 7, 3},
        {{3, 3, 3, 4}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom);
        auto section = std::make_shared<DibSection>();
        ASSERT_TRUE(section->Create(3 + 7 + 3, 6));  // a byte of padding at the end of each row
        OBitmap left(3, 6, section), b(7, 5, section), right(3, 6, section);
        const size_t size = static_cast<size_t>(section->stride) * 7;  // with the spare row
        for (size_t i = 0; i < size; ++i) section->bits[i] = static_cast<uint8_t>(0xA5 ^ i);
        b.fillColor = 0x123456;
        b.Fill(&c.r);
        for (size_t i = 0; i < size; ++i) {
            const int memRow = static_cast<int>(i) / section->stride;
            const int x = static_cast<int>(i) % section->stride / 3 - 3, y = b.Height() - 1 - memRow;
            const bool in = static_cast<int>(i) % section->stride < section->width * 3 && x >= c.l &&
                            x < c.right && y >= c.t && y < c.bottom;
            const uint8_t want = in ? static_cast<uint8_t>(0x123456 >> (8 * (i % section->stride % 3)))
                                    : static_cast<uint8_t>(0xA5 ^ i);
            ASSERT_EQ(section->bits[i], want) << "memory row " << memRow << " byte " << i % section->stride;
        }
    }
}

TEST(OBitmap, ColorKeyFromTheTopLeftPixel) {
    OBitmap src = Solid(3, 1, 0x00FF00);
    Set(src, 1, 0, 0xFF00FF);
    OBitmap dst = Solid(3, 1, 0x101010);
    src.SetColorKey(-1);
    EXPECT_EQ(src.colorKey, 0x00FF00);
    dst.Draw(&src, 0, 0);
    EXPECT_EQ(dst.PixelAt(0, 0), 0x101010u);
    EXPECT_EQ(dst.PixelAt(1, 0), 0xFF00FFu);
    EXPECT_EQ(dst.PixelAt(2, 0), 0x101010u);
    src.colorKey = -1;  // no key: every pixel draws
    dst.Draw(&src, 0, 0);
    EXPECT_EQ(dst.PixelAt(0, 0), 0x00FF00u);
}

TEST(OBitmap, DrawClipsOnEverySide) {
    // Source pixel (x, y) has colour x * 16 + y, so the landing spot tells which pixel was drawn.
    OBitmap src = Solid(8, 8, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) Set(src, x, y, 0x010000 * (x * 16 + y + 1));
    struct Case {
        int x, y;
        ORect r;
        bool useRect;
        int dx, dy;  // a destination pixel to look at
        int sx, sy;  // the source pixel expected there, -1 = untouched
    } cases[] = {
        {0, 0, {}, false, 0, 0, 0, 0},
        {-5, 0, {}, false, 0, 0, 5, 0},  // from source column 5 on
        {0, -3, {}, false, 2, 0, 2, 3},
        {6, 6, {}, false, 9, 9, 3, 3},     // hangs off right and bottom
        {10, 0, {}, false, 9, 0, -1, -1},  // x = width draws nothing
        {0, 10, {}, false, 0, 9, -1, -1},
        {0, 0, {2, 2, 4, 4}, true, 2, 2, 2, 2},  // the rectangle selects, it does not move
        {0, 0, {2, 2, 4, 4}, true, 1, 1, -1, -1},
        {0, 0, {2, 2, 4, 4}, true, 4, 4, -1, -1},
        {0, 0, {-3, -3, 100, 100}, true, 7, 7, 7, 7},  // clamped to the source
        {-2, -2, {1, 1, 5, 5}, true, 0, 0, 2, 2},
        {0, 0, {5, 5, 2, 2}, true, 3, 3, -1, -1},  // reversed: empty
    };
    for (const auto& c : cases) {
        OBitmap dst = Solid(10, 10, 0);
        dst.Draw(&src, c.x, c.y, c.useRect ? &c.r : nullptr);
        const uint32_t want = c.sx < 0 ? 0u : 0x010000u * (c.sx * 16 + c.sy + 1);
        EXPECT_EQ(dst.PixelAt(c.dx, c.dy), want) << "draw at " << c.x << "," << c.y;
    }
}

TEST(OBitmap, BlendTable) {
    struct Case {
        int mask;  // -1: no mask
        int mode;
        uint8_t d, s;
        uint8_t want;
    } cases[] = {
        {0, 0, 200, 100, 100},                               // mask 0 copies
        {255, 0, 200, 100, 200},                             // fully clear keeps the destination
        {128, 0, 200, 100, 150}, {128, 127, 200, 100, 200},  // P = 255
        {200, 100, 50, 60, 50},                              // P over 255
        {-1, 130, 255, 0, 129},                              // shadow
        {128, 0, 0, 255, 127},                               // floor, not truncation
        {-1, 0, 9, 77, 77},
    };
    for (const auto& c : cases) {
        OBitmap dst = Solid(1, 1, c.d * 0x010101u);
        OBitmap src = Solid(1, 1, c.s * 0x010101u);
        src.drawMode = c.mode;
        if (c.mask >= 0) src.AllocAlphaMask()[0] = static_cast<uint8_t>(c.mask);
        dst.Draw(&src, 0, 0);
        EXPECT_EQ(dst.PixelAt(0, 0), c.want * 0x010101u) << "mask " << c.mask << " mode " << c.mode;
    }
}

TEST(OBitmap, MaskPathIgnoresTheKeyAndFollowsRowOrder) {
    OBitmap src = Solid(2, 2, 0x00FF00);
    src.colorKey = 0x00FF00;
    uint8_t* m = src.AllocAlphaMask();
    ASSERT_NE(m, nullptr);
    src.MaskRow(0)[1] = 255;  // top-right clear
    OBitmap dst = Solid(2, 2, 0x000000);
    dst.Draw(&src, 0, 0);
    EXPECT_EQ(dst.PixelAt(0, 0), 0x00FF00u);
    EXPECT_EQ(dst.PixelAt(1, 0), 0u);
    EXPECT_EQ(dst.PixelAt(1, 1), 0x00FF00u);
}

// Pixel sections and masks made in a budget's scope hold their charge for as long as their memory lives,
// whoever ends up owning it; past the limit nothing is allocated.
TEST(PictureBudget, ChargesSectionsAndMasksWhileTheyLive) {
    PictureBudget budget(int64_t{1} << 20);
    const int64_t section = int64_t{DibSection::StrideFor(100)} * 101;  // one spare row
    std::unique_ptr<OBitmap> copy;
    {
        const PictureBudget::Scope charging(budget);
        OBitmap a(100, 100);
        ASSERT_TRUE(a.HasPixels());
        EXPECT_EQ(budget.InUse(), section);
        ASSERT_NE(a.AllocAlphaMask(), nullptr);
        EXPECT_EQ(budget.InUse(), section + 100 * 100);
        copy = std::make_unique<OBitmap>(a);  // shares pixels and mask
        OBitmap big;
        EXPECT_FALSE(big.Create(1000, 1000));  // 3 MB
        EXPECT_FALSE(big.HasPixels());
        EXPECT_EQ(budget.InUse(), section + 100 * 100);
        // Re-creating gives back what the old pixels held.
        OBitmap b(200, 200);
        ASSERT_TRUE(b.Create(10, 10));
        EXPECT_EQ(budget.InUse(), section + 100 * 100 + int64_t{DibSection::StrideFor(10)} * 11);
    }
    EXPECT_EQ(budget.InUse(), section + 100 * 100);  // the copy still holds them
    const OBitmap outside(100, 100);                 // no scope: not charged
    EXPECT_EQ(budget.InUse(), section + 100 * 100);
    copy.reset();
    EXPECT_EQ(budget.InUse(), 0);
    EXPECT_GE(budget.TakePeak(), section + 100 * 100 + 200 * 3 * 201);
    EXPECT_EQ(budget.TakePeak(), 0);
}

// A budget must outlive its charges and is used on the thread that made it: debug builds stop a program
// that breaks either rule.
#ifndef NDEBUG
TEST(PictureBudgetDeathTest, ABudgetOutlivesItsChargesAndStaysOnItsThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto* charge = new PictureBudget::Charge;
            PictureBudget budget(100);
            budget.Take(10, *charge);
        },
        "outlive its charges");
    EXPECT_DEATH(
        {
            PictureBudget budget(100);
            PictureBudget::Charge charge;
            std::thread([&] { budget.Take(10, charge); }).join();
        },
        "the thread that made it");
}
#endif
