/*
 * Tests the clip file reader end to end: each test builds a file with ClipWriter, loads it through
 * LoadFromMemory or LoadFromFile, and checks frames, animations, pixels, colour keys, scripts,
 * section sharing and picture-budget charges. The ClipFileTest fixture installs fakejpeg's codec
 * for each test and restores the default afterwards, so its JPEG records come from fakejpeg::Jpeg
 * and Encipher. The ClipFileRealJpeg tests set the default codec themselves and use real JPEG
 * streams under kClipFrameKey. Truncated, damaged and oversized inputs are expected to fail with
 * the clip left empty.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/cipher/keys.h"
#include "engine/clip/clip.h"
#include "engine/clip/clip_codec.h"
#include "engine/clip/clip_format.h"
#include "engine/clip/clip_writer.h"
#include "engine/clip/jpeg_codec_testing.h"
#include "engine/clip/oversized_clip_testing.h"
#include "engine/file/replace_file.h"
#include "engine/graphics/dib_section.h"
#include "engine/graphics/jpeg.h"
#include "engine/graphics/picture_budget.h"

using clipfile::ClipFrame;
using clipfile::ClipWriter;

namespace {

using fakejpeg::Encipher;
std::vector<uint8_t> FakeJpeg(uint32_t w, uint32_t h, uint32_t rgb) {
    return fakejpeg::Jpeg(w, h, rgb);
}
class ClipFileTest : public ::testing::Test {
  protected:
    void SetUp() override { SetClipJpegCodec(fakejpeg::Codec()); }
    // The codec is one process-wide setting, so it must be restored or the next test would inherit
    // fakejpeg's.
    void TearDown() override { SetClipJpegCodec(DefaultClipJpegCodec()); }

    static bool Load(OClip& c, const std::vector<uint8_t>& bytes) {
        return c.LoadFromMemory(bytes.data(), bytes.size());
    }
    // The recorded plain length is the stream's size before enciphering; the reader demands that
    // the deciphered length equal it exactly.
    static int AddJpeg(ClipWriter& w, uint32_t bw, uint32_t bh, uint32_t rgb,
                       std::vector<uint8_t> mask = {}) {
        const auto plain = FakeJpeg(bw, bh, rgb);
        return w.AddJpeg(bw, bh, static_cast<uint32_t>(plain.size()), Encipher(plain), std::move(mask));
    }
};

// Pixels of a w x h picture, B, G, R, top row first, each pixel its own colour (index i -> 0x0i0i0i + base).
std::vector<uint8_t> Pattern(uint32_t w, uint32_t h, uint8_t base) {
    // With base 10, pixel 0 is bytes 10, 11, 12 and pixel 1 is 13, 14, 15, which PixelAt reads as
    // 0x0C0B0A and 0x0F0E0D.
    std::vector<uint8_t> px;
    for (uint32_t i = 0; i < w * h; ++i)
        for (int c = 0; c < 3; ++c) px.push_back(static_cast<uint8_t>(base + i * 3 + c));
    return px;
}

// A file with every record kind: raw, raw + mask, JPEG, JPEG + mask, two animations with scripts.
ClipWriter Everything() {
    ClipWriter w;
    w.AddRaw(2, 2, Pattern(2, 2, 10));
    w.AddRawMasked(3, 2, Pattern(3, 2, 50), {0, 255, 128, 1, 2, 3});
    {
        const auto plain = FakeJpeg(4, 3, 0x112233);
        w.AddJpeg(4, 3, static_cast<uint32_t>(plain.size()), Encipher(plain));
    }
    {
        const auto plain = FakeJpeg(2, 2, 0x445566);
        w.AddJpeg(2, 2, static_cast<uint32_t>(plain.size()), Encipher(plain), {9, 8, 7, 6});
    }
    // A frame record is x offset, y offset, bitmap index, colour key, action and its two
    // arguments, in the order the reader's rec array takes them.
    auto& a0 = w.AddAnimation();
    a0.push_back({1, 2, 0, -1, kFrameNext, 0, 0});
    a0.push_back({-3, 4, 1, 0x00FF00, kFrameGoto, 0, 1});
    auto& a1 = w.AddAnimation();
    // Key -2 means no key; key 0x1000000 below is over 0xFFFFFF and so takes the top-left pixel.
    a1.push_back({0, 0, 2, -2, kFrameStop, 0, 0});
    a1.push_back({0, 0, 3, 0x1000000, kFrameEvent, 5, 6});
    a1.push_back({0, 0, 0, -1, kFrameGotoStop, 1, 1000});
    return w;
}

TEST_F(ClipFileTest, EveryRecordKindRoundTrips) {
    OClip c;
    ASSERT_TRUE(Load(c, Everything().Bytes()));
    ASSERT_EQ(c.animations.size(), 2u);
    // The parent's size is the largest over both animations' frames: 2x2, 3x2, 4x3, 2x2 and 2x2
    // give 4x3.
    EXPECT_EQ(c.width, 4);
    EXPECT_EQ(c.height, 3);
    const OClip& a0 = *c.animations[0];
    const OClip& a1 = *c.animations[1];
    ASSERT_EQ(a0.frames.size(), 2u);
    ASSERT_EQ(a1.frames.size(), 3u);
    // The parent shows the first frame of the animation filled last.
    EXPECT_EQ(c.Current(), a1.frames[0].get());

    const OBitmap& raw = *a0.frames[0];
    EXPECT_EQ(raw.drawOffsetX, 1);
    EXPECT_EQ(raw.drawOffsetY, 2);
    // File rows A B / C D: A at (0, 0), C at (0, 1).
    EXPECT_EQ(raw.PixelAt(0, 0), 0x0C0B0Au);
    EXPECT_EQ(raw.PixelAt(1, 0), 0x0F0E0Du);
    EXPECT_EQ(raw.PixelAt(0, 1), 0x121110u);
    // Key -1 takes the top-left pixel, so the key equals PixelAt(0, 0).
    EXPECT_EQ(static_cast<uint32_t>(raw.colorKey), raw.PixelAt(0, 0));

    const OBitmap& masked = *a0.frames[1];
    EXPECT_EQ(masked.drawOffsetX, -3);
    EXPECT_EQ(masked.colorKey, 0x00FF00);
    EXPECT_EQ(masked.frameAction, kFrameGoto);
    EXPECT_EQ(masked.frameArg2, 1);
    ASSERT_TRUE(masked.Data()->mask);
    EXPECT_EQ(masked.MaskRow(0)[1], 255);
    EXPECT_EQ(masked.MaskRow(1)[0], 1);

    const OBitmap& jpeg = *a1.frames[0];
    EXPECT_EQ(jpeg.PixelAt(3, 2), 0x112233u);
    EXPECT_EQ(jpeg.colorKey, -1);
    EXPECT_EQ(jpeg.frameAction, kFrameStop);
    const OBitmap& jpegMask = *a1.frames[1];
    EXPECT_EQ(jpegMask.PixelAt(0, 0), 0x445566u);
    EXPECT_EQ(static_cast<uint32_t>(jpegMask.colorKey), 0x445566u);
    EXPECT_EQ(jpegMask.MaskRow(1)[1], 6);
    EXPECT_EQ(jpegMask.frameArg1, 5);
    // Bitmap 0 named a second time: a sharing copy.
    EXPECT_EQ(a1.frames[2]->Data(), raw.Data());
    EXPECT_EQ(raw.Data().use_count() - 1, 1);
    EXPECT_EQ(a1.frames[2]->frameAction, kFrameGotoStop);

    // Packed side by side in one section.
    EXPECT_EQ(raw.Data()->section, masked.Data()->section);
    // Bitmap 0 is 2 wide, so bitmap 1 starts at column 2 of the shared section.
    EXPECT_EQ(masked.Data()->sectionColumn, 2);
}

TEST_F(ClipFileTest, AnimationCountShapesTheClip) {
    ClipWriter none;
    none.AddSolid(2, 3, 0x010203);
    none.AddSolid(5, 1, 0x040506);
    none.AddSolid(1, 4, 0x070809);
    OClip c;
    ASSERT_TRUE(Load(c, none.Bytes()));
    ASSERT_EQ(c.frames.size(), 3u);
    // Width 5 comes from the 5x1 bitmap and height 4 from the 1x4; with no animation records each
    // bitmap is a frame keyed on its top-left pixel, so frame 2's key is its own colour.
    EXPECT_EQ(c.width, 5);
    EXPECT_EQ(c.height, 4);
    EXPECT_EQ(c.frames[2]->colorKey, 0x070809);

    ClipWriter one;
    one.AddSolid(2, 2, 1);
    one.AddAnimation() = {{0, 0, 0, -2, 0, 0, 0}, {0, 0, 0, -2, 0, 0, 0}};
    ASSERT_TRUE(Load(c, one.Bytes()));
    // One animation fills the clip itself, and naming bitmap 0 twice gives two frames.
    EXPECT_EQ(c.frames.size(), 2u);
    EXPECT_TRUE(c.animations.empty());

    // Two frames naming bitmap 3 share it; bitmaps no frame names are deleted (they leave the section).
    ClipWriter two;
    for (int i = 0; i < 4; ++i) two.AddSolid(2, 2, static_cast<uint32_t>(i));
    two.AddAnimation() = {{0, 0, 3, -2, 0, 0, 0}};
    two.AddAnimation() = {{0, 0, 3, -2, 0, 0, 0}, {0, 0, 0, -2, 0, 0, 0}};
    ASSERT_TRUE(Load(c, two.Bytes()));
    ASSERT_EQ(c.animations.size(), 2u);
    EXPECT_EQ(c.Current(), c.animations[1]->frames[0].get());
    EXPECT_EQ(c.animations[0]->frames[0]->Data().use_count() - 1, 1);
    EXPECT_EQ(c.animations[0]->frames[0]->Data()->section.use_count(), 2);
}

TEST_F(ClipFileTest, ColourKeyRule) {
    struct Case {
        int32_t key;
        int32_t expected;
    } cases[] = {{0x00FF00, 0x00FF00},  {0, 0},   {-1, 0x123456},
                 {0x1000000, 0x123456}, {-2, -1}, {INT32_MIN, -1}};
    for (const Case& k : cases) {
        ClipWriter w;
        w.AddSolid(2, 2, 0x123456);
        w.AddAnimation() = {{0, 0, 0, k.key, 0, 0, 0}};
        OClip c;
        ASSERT_TRUE(Load(c, w.Bytes()));
        EXPECT_EQ(c.frames[0]->colorKey, k.expected) << k.key;
    }
}

TEST_F(ClipFileTest, FileRoundTripAndMissingFile) {
    const auto path = std::filesystem::temp_directory_path() / "gh_clip_roundtrip.clp";
    ASSERT_TRUE(Everything().WriteFile(path.string()));
    OClip c;
    EXPECT_TRUE(c.LoadFromFile(path.string().c_str()));
    EXPECT_EQ(c.animations.size(), 2u);
    std::filesystem::remove(path);
    // LoadFromFile clears before reading, so the failed load also empties the clip that loaded a
    // moment ago.
    EXPECT_FALSE(c.LoadFromFile(path.string().c_str()));
    EXPECT_FALSE(c.HasPictures());
    EXPECT_FALSE(c.LoadFromFile(nullptr));
}

// The writer saves as the game's documents do: a whole file under the name, through a link to the file it
// names, an older version's stale temp file never written through (the sweep of leftovers removes it), and
// nothing left beside it; a failed save keeps the old file.
TEST_F(ClipFileTest, WriteFileReplacesTheWholeFileAndLeavesNothingBeside) {
    namespace fs = std::filesystem;
    // The folder name carries the run's random seed, so runs with different seeds do not share it.
    const fs::path dir =
        fs::temp_directory_path() /
        ("gh_clip_write_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir);
    fs::create_directories(dir / "real");
    const fs::path real = dir / "real" / "a.clp", link = dir / "a.clp", outside = dir / "outside";
    std::ofstream(outside) << "not ours";
    std::error_code ec;
    fs::create_symlink(outside, dir / "real" / "a.clp.tmp", ec);
    fs::create_symlink(fs::path("real") / "a.clp", link, ec);
    const bool links = !ec;  // links need rights some systems do not give
    // Without the right to make links the test saves straight to real and skips the link check.
    const fs::path target = links ? link : real;
    ClipWriter one;
    one.AddSolid(2, 2, 0x123456);
    ASSERT_TRUE(one.WriteFile(target.string()));
    // The second, larger file must replace the first entirely, which the load of two animations
    // checks.
    ASSERT_TRUE(Everything().WriteFile(target.string()));
    OClip c;
    EXPECT_TRUE(c.LoadFromFile(real.string().c_str()));
    EXPECT_EQ(c.animations.size(), 2u);
    if (links) {
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    }
    {
        // Closed before the folder goes: Windows cannot remove an open file.
        std::ifstream in(outside);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not ours");
    }
    RemoveLeftoverTemps(target);
    for (const fs::directory_entry& e : fs::directory_iterator(dir / "real"))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path() << " left behind";
    // No folder to write into: false, and the old file is as it was.
    EXPECT_FALSE(one.WriteFile((dir / "none" / "a.clp").string()));
    fs::create_directories(dir / "adir" / "inside");
    // A path naming a folder fails and leaves the folder and its contents in place.
    EXPECT_FALSE(one.WriteFile((dir / "adir").string()));
    EXPECT_TRUE(fs::is_directory(dir / "adir" / "inside"));
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path() << " left behind";
    fs::remove_all(dir);
}

TEST_F(ClipFileTest, EveryTruncationFails) {
    const auto bytes = Everything().Bytes();
    // Every prefix from 0 bytes to one short of the whole must fail, since each length and count
    // is checked against the bytes left.
    for (size_t n = 0; n < bytes.size(); ++n) {
        OClip c;
        EXPECT_FALSE(c.LoadFromMemory(bytes.data(), n)) << n;
    }
}

TEST_F(ClipFileTest, EverySignatureByteMatters) {
    const auto good = Everything().Bytes();
    for (size_t i = 0; i < 12; ++i) {
        auto bytes = good;
        bytes[i] ^= 0x20;
        OClip c;
        EXPECT_FALSE(Load(c, bytes)) << i;
    }
}

void Poke32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    // Writes v little-endian, the byte order ByteReader::U32 reads.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST_F(ClipFileTest, DamagedFilesFailCleanly) {
    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>()> make;
    };
    auto oneRaw = [](uint32_t w, uint32_t h) {
        ClipWriter c;
        c.AddSolid(w, h, 0x445566);
        return c;
    };
    // The first bitmap record begins right after the header: width at +0, height at +4, kind at
    // +8.
    const size_t firstRecord = clipfile::kHeaderSize;
    const std::vector<Case> cases = {
        {"bitmap count 1001",
         [] {
             ClipWriter c;
             c.AddSolid(1, 1, 0);
             c.bitmapCountOverride = 1001;
             return c.Bytes();
         }},
        {"bitmap count past the records",
         [&] {
             auto c = oneRaw(2, 2);
             c.bitmapCountOverride = 2;
             return c.Bytes();
         }},
        {"zero width",
         [&] {
             auto b = oneRaw(2, 2).Bytes();
             Poke32(b, firstRecord, 0);
             return b;
         }},
        {"zero height",
         [&] {
             auto b = oneRaw(2, 2).Bytes();
             Poke32(b, firstRecord + 4, 0);
             return b;
         }},
        {"huge width",
         [&] {
             auto b = oneRaw(2, 2).Bytes();
             Poke32(b, firstRecord, 0xFFFFFFFF);
             return b;
         }},
        {"width times height overflows",
         [&] {
             auto b = oneRaw(2, 2).Bytes();
             // Each side is 0x10000, one over kMaxSide, so the side check refuses it; their
             // product, 2^32, would not fit 32 bits.
             Poke32(b, firstRecord, 0x10000);
             Poke32(b, firstRecord + 4, 0x10000);
             return b;
         }},
        {"pixels bigger than the file",
         [&] {
             auto c = oneRaw(2, 2);
             c.SetNoSharedSection();
             auto b = c.Bytes();
             // 4000 x 4000 is 16 000 000 pixels, within the 16 << 20 limit, but its 48 000 000 raw
             // bytes are far beyond the file and are refused before the bitmap is made.
             Poke32(b, firstRecord, 4000);
             Poke32(b, firstRecord + 4, 4000);
             return b;
         }},
        {"shared area narrower than its bitmaps",
         [&] {
             ClipWriter c;
             c.AddSolid(3, 2, 1);
             c.AddSolid(3, 2, 2);
             // Two 3-wide bitmaps side by side need 6 columns, one more than the section has.
             c.SetSharedSection(5, 2);
             return c.Bytes();
         }},
        {"shared area lower than a bitmap",
         [&] {
             auto c = oneRaw(2, 3);
             c.SetSharedSection(2, 2);
             return c.Bytes();
         }},
        {"huge shared area",
         [&] {
             auto c = oneRaw(2, 2);
             // 0xFFFF squared is about 4.29 billion pixels, over the 32 << 20 section limit, so
             // the section is never created.
             c.SetSharedSection(0xFFFF, 0xFFFF);
             return c.Bytes();
         }},
        {"mask past the end",
         [] {
             ClipWriter c;
             // The 12 pixel bytes are there, but the mask needs 4 and the file holds 3: 16 bytes
             // wanted against 15 left.
             c.AddRawMasked(2, 2, std::vector<uint8_t>(12), {0, 0, 0});
             return c.Bytes();
         }},
        {"JPEG stored length past the end",
         [] {
             ClipWriter c;
             const auto plain = FakeJpeg(2, 2, 1);
             c.AddJpeg(2, 2, 16, Encipher(plain));
             auto b = c.Bytes();
             // At header + 16 sits the stored length, after width, height, kind and plain length;
             // 0x7FFFFFF0 is far past the bytes left.
             Poke32(b, clipfile::kHeaderSize + 16, 0x7FFFFFF0);
             return b;
         }},
        {"JPEG stored length zero",
         [] {
             ClipWriter c;
             c.AddJpeg(2, 2, 0, {});
             return c.Bytes();
         }},
        {"JPEG plain length differs",
         [] {
             ClipWriter c;
             const auto plain = FakeJpeg(2, 2, 1);
             // The stream deciphers to 16 bytes, not the 17 the record states.
             c.AddJpeg(2, 2, 17, Encipher(plain));
             return c.Bytes();
         }},
        {"JPEG mismatch after a good block",
         [] {
             ClipWriter c;
             const auto plain = FakeJpeg(2, 2, 1);
             c.AddJpeg(2, 2, 16, Encipher(plain));
             // The first block states the true 16 and loads; the second states 15, and the whole
             // file must fail.
             c.AddJpeg(2, 2, 15, Encipher(plain));
             return c.Bytes();
         }},
        {"JPEG that does not decode",
         [] {
             ClipWriter c;
             // The four bytes decipher correctly but are no JPEG stream, so decoding fails.
             c.AddJpeg(2, 2, 4, Encipher({1, 2, 3, 4}));
             return c.Bytes();
         }},
        {"JPEG with mask whose size differs from its frame",
         [] {
             ClipWriter c;
             const auto plain = FakeJpeg(3, 3, 1);
             // The stream decodes to 3x3 while the record says 2x2 and carries a mask, so the
             // sizes disagree.
             c.AddJpeg(2, 2, 16, Encipher(plain), {0, 0, 0, 0});
             return c.Bytes();
         }},
        {"bitmap index -1",
         [&] {
             auto c = oneRaw(2, 2);
             // With one bitmap only index 0 is valid; -1 here and 1 below fall on each side of it.
             c.AddAnimation() = {{0, 0, -1, -1, 0, 0, 0}};
             return c.Bytes();
         }},
        {"bitmap index = count",
         [&] {
             auto c = oneRaw(2, 2);
             c.AddAnimation() = {{0, 0, 1, -1, 0, 0, 0}};
             return c.Bytes();
         }},
        {"huge animation count",
         [&] {
             auto c = oneRaw(2, 2);
             c.AddAnimation() = {{0, 0, 0, -1, 0, 0, 0}};
             // 0x7FFFFFFF animations at 4 bytes each would need about 8.6 GB, far more than is
             // left.
             c.animationCountOverride = 0x7FFFFFFF;
             return c.Bytes();
         }},
        {"huge frame count",
         [&] {
             auto c = oneRaw(2, 2);
             c.AddAnimation() = {{0, 0, 0, -1, 0, 0, 0}};
             auto b = c.Bytes();
             // The frame count sits just before the last frame record; 0x7FFFFFFF records of
             // kFrameRecordSize bytes each outrun the file.
             Poke32(b, b.size() - clipfile::kFrameRecordSize - 4, 0x7FFFFFFF);
             return b;
         }},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        OClip c;
        EXPECT_FALSE(Load(c, tc.make()));
    }
}

TEST_F(ClipFileTest, JpegNeedsTheCodecAndMayChangeSize) {
    ClipWriter w;
    AddJpeg(w, 2, 2, 0x0A0B0C);
    {
        // Decodes larger than its record: re-created on its own.
        const auto plain = FakeJpeg(5, 3, 0x010101);
        w.AddJpeg(2, 2, static_cast<uint32_t>(plain.size()), Encipher(plain));
    }
    {
        // And smaller: its share of the section is left unused.
        const auto plain = FakeJpeg(2, 1, 0x020202);
        w.AddJpeg(6, 6, static_cast<uint32_t>(plain.size()), Encipher(plain));
    }
    OClip c;
    ASSERT_TRUE(Load(c, w.Bytes()));
    ASSERT_EQ(c.frames.size(), 3u);
    EXPECT_EQ(c.frames[1]->Width(), 5);
    EXPECT_EQ(c.frames[1]->PixelAt(4, 2), 0x010101u);
    EXPECT_EQ(c.frames[0]->PixelAt(1, 1), 0x0A0B0Cu);
    EXPECT_NE(c.frames[0]->Data()->section, c.frames[1]->Data()->section);
    EXPECT_EQ(c.frames[2]->Width(), 2);
    EXPECT_EQ(c.frames[2]->Height(), 1);
    EXPECT_EQ(c.frames[2]->PixelAt(1, 0), 0x020202u);
    EXPECT_NE(c.frames[0]->Data()->section, c.frames[2]->Data()->section);
    // The clip's size is the largest of the decoded frames 2x2, 5x3 and 2x1, so 5x3, not the 6x6 a
    // record claimed.
    EXPECT_EQ(c.width, 5);
    EXPECT_EQ(c.height, 3);

    // An empty codec has neither a decipher nor a decode function, which the reader refuses.
    SetClipJpegCodec({});
    EXPECT_FALSE(Load(c, w.Bytes()));
}

// A load that fails part way keeps nothing of what it read: neither from memory nor from a file, and not
// what the clip held before.
TEST_F(ClipFileTest, FailureLeavesTheClipEmpty) {
    ClipWriter w;
    w.AddSolid(2, 2, 1);
    w.AddSolid(2, 2, 2);
    w.AddAnimation() = {{0, 0, 0, -1, 0, 0, 0}};
    // Animation 0 loads; the second names bitmap 9 of 2, so the failure comes after frames are
    // already in the clip.
    w.AddAnimation() = {{0, 0, 1, -1, 0, 0, 0}, {0, 0, 9, -1, 0, 0, 0}};
    auto cut = Everything().Bytes();  // ends inside the last frame record
    cut.resize(cut.size() - 4);
    const auto bad = w.Bytes();
    const auto file = std::filesystem::path(testing::TempDir()) / "gh_clip_half.clp";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bad.data()), static_cast<std::streamsize>(bad.size()));
    struct Case {
        const char* name;
        std::function<bool(OClip&)> load;
    } cases[] = {
        {"bad index in the second animation", [&](OClip& c) { return Load(c, w.Bytes()); }},
        {"cut in the last animation", [&](OClip& c) { return Load(c, cut); }},
        {"from a file", [&](OClip& c) { return c.LoadFromFile(file.string().c_str()); }},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        OClip c;
        ClipWriter before;
        before.AddSolid(3, 3, 5);
        // Each case starts from a loaded 3x3 clip, so an empty result shows the earlier content
        // went too.
        ASSERT_TRUE(Load(c, before.Bytes()));
        EXPECT_FALSE(tc.load(c));
        EXPECT_FALSE(c.HasPictures());
        EXPECT_EQ(c.Current(), nullptr);
        EXPECT_EQ(c.frameCount, 0);
        EXPECT_EQ(c.animCount, 0);
    }
    std::filesystem::remove(file);
    OClip c;

    // Counts below 1 read nothing.
    ClipWriter neg;
    neg.AddSolid(2, 2, 1);
    neg.animationCountOverride = -3;
    // A negative animation count is not 0, so the bitmaps do not become frames, and no animation
    // is read: the load succeeds with nothing shown.
    EXPECT_TRUE(Load(c, neg.Bytes()));
    EXPECT_FALSE(c.HasPictures());
}

// Every file's pictures count against the program's one budget: while one clip holds just over half of
// it, a second such file is refused, leaving nothing charged; the pictures give their share back when the
// last frame showing them goes, and then the file loads.
TEST_F(ClipFileTest, PicturesOfAllFilesShareTheProgramBudget) {
    const PictureBudget& program = PictureBudget::Program();
    const int64_t frame = int64_t{DibSection::StrideFor(1024)} * 1025;
    // A 1024-square frame is charged StrideFor(1024) times 1025 bytes; frames is the smallest
    // count whose charge passes half the limit, so two such files cannot both fit.
    const int64_t frames = program.Limit() / 2 / frame + 1;
    ClipWriter w;
    w.SetNoSharedSection();
    for (int64_t i = 0; i < frames; ++i) AddJpeg(w, 1024, 1024, 0x102030);
    const auto bytes = w.Bytes();
    const int64_t before = program.InUse();
    OClip a, b;
    ASSERT_TRUE(Load(a, bytes));
    EXPECT_EQ(program.InUse() - before, frames * frame);
    EXPECT_FALSE(Load(b, bytes));
    EXPECT_FALSE(b.HasPictures());
    EXPECT_EQ(program.InUse() - before, frames * frame);
    // kept shares frame 0's pixels, so after Clear one frame's charge remains until kept is reset.
    const auto kept = std::make_unique<OBitmap>(*a.frames[0]);
    a.Clear();
    EXPECT_EQ(program.InUse() - before, frame);
    kept->Reset();
    EXPECT_EQ(program.InUse(), before);
    EXPECT_TRUE(Load(b, bytes));
}

// A file refused for the budget is named on standard error with the budget's limit and the file that holds
// the most of it; a file that fails otherwise says nothing of the budget; what a file holds goes with its
// pictures.
TEST_F(ClipFileTest, ARefusalForTheBudgetNamesTheFileThatHoldsTheMost) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() /
        ("gh_clip_budget_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir);
    auto file = [&](const char* name, int frames, uint32_t side) {
        ClipWriter w;
        w.SetNoSharedSection();
        for (int i = 0; i < frames; ++i) AddJpeg(w, side, side, 0x102030);
        EXPECT_TRUE(w.WriteFile((dir / name).string()));
        return (dir / name).string();
    };
    const std::string big = file("big.clp", 3, 512), small = file("small.clp", 1, 256),
                      third = file("third.clp", 1, 1024);
    // big's charge is 3 x StrideFor(512) x 513; the 4 MB budget takes big and small but not
    // third's 1024-square frame as well.
    const int64_t bigBytes = 3 * int64_t{DibSection::StrideFor(512)} * 513;
    PictureBudget budget(int64_t{4} << 20);
    {
        OClip a, b, c;
        const PictureBudget::Scope charging(budget);
        ASSERT_TRUE(a.LoadFromFile(big.c_str()));
        ASSERT_TRUE(b.LoadFromFile(small.c_str()));
        EXPECT_EQ(budget.LargestHolder(), std::make_pair(big, bigBytes));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(c.LoadFromFile(third.c_str()));
        // The missing file fails without a budget line, so the captured text holds only third's
        // refusal.
        EXPECT_FALSE(c.LoadFromFile((dir / "missing.clp").string().c_str()));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  third + ": refused: the pictures' budget of 4 MB is spent; " + big +
                      " holds the most of it (2.3 MB)\n");
        EXPECT_EQ(budget.Refusals(), 1);
        // Clearing a makes small the largest holder and frees room for third.
        a.Clear();
        EXPECT_EQ(budget.LargestHolder().first, small);
        ASSERT_TRUE(c.LoadFromFile(third.c_str()));
        EXPECT_EQ(budget.LargestHolder().first, third);
    }
    // Once the clips are gone the budget names no holder and holds nothing.
    EXPECT_EQ(budget.LargestHolder(), std::make_pair(std::string(), int64_t{0}));
    fs::remove_all(dir);
}

TEST_F(ClipFileTest, ThousandBitmapsLoad) {
    ClipWriter w;
    for (int i = 0; i < 1000; ++i) w.AddSolid(1, 1, static_cast<uint32_t>(i));
    OClip c;
    ASSERT_TRUE(Load(c, w.Bytes()));
    EXPECT_EQ(c.frames.size(), 1000u);
}

}  // namespace

// The default codec is the game's own cipher and JPEG decoder, under the shared clip frame key.
// Frames that each pass the per-bitmap limit are refused together once one file's pixels would take more
// than the program's picture budget, also when the JPEG streams come out bigger than their records say.
TEST_F(ClipFileTest, DecodedPixelsOfOneFileAreBudgeted) {
    auto file = [](int frames, uint32_t recordSide) {
        ClipWriter w;
        w.SetNoSharedSection();
        // Every record carries a 4096-square stream; recordSide changes only what the record
        // claims.
        const auto plain = FakeJpeg(4096, 4096, 0x102030);
        for (int i = 0; i < frames; ++i)
            w.AddJpeg(recordSide, recordSide, static_cast<uint32_t>(plain.size()), Encipher(plain));
        return w.Bytes();
    };
    OClip c;
    EXPECT_TRUE(Load(c, file(2, 4096)));
    EXPECT_EQ(c.frames.size(), 2u);
    EXPECT_FALSE(Load(c, file(40, 4096)));
    // Claiming 1x1 does not avoid the charge, since each frame is decoded at its stream's size.
    EXPECT_FALSE(Load(c, file(40, 1)));
    EXPECT_LE(c.frames.size(), 6u);
}

TEST(ClipFileRealJpeg, EncipheredJpegFrameDecodes) {
    SetClipJpegCodec(DefaultClipJpegCodec());
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            rgb.insert(rgb.end(), {uint8_t(y < 12 ? 200 : 20), 40, uint8_t(y < 12 ? 30 : 220)});
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(EncodeJpeg(rgb.data(), 32, 24, 3, 95, jpeg));
    ClipWriter w;
    w.AddJpeg(32, 24, static_cast<uint32_t>(jpeg.size()),
              EncipherBuffer(jpeg, kClipFrameKey, [] { return 0; }));
    w.AddAnimation().push_back({0, 0, 0, -2, kFrameStop, 0, 0});
    const auto bytes = w.Bytes();
    OClip c;
    ASSERT_TRUE(c.LoadFromMemory(bytes.data(), bytes.size()));
    ASSERT_EQ(c.frames.size(), 1u);
    const uint32_t top = c.frames[0]->PixelAt(16, 3), bottom = c.frames[0]->PixelAt(16, 20);
    // PixelAt gives 0xRRGGBB, so top >> 16 is red and bottom & 0xFF is blue; the margin of 12
    // allows for loss at quality 95.
    EXPECT_NEAR(int(top >> 16), 200, 12);
    EXPECT_NEAR(int(bottom & 0xFF), 220, 12);

    ClipWriter wrongKey;
    wrongKey.AddJpeg(32, 24, static_cast<uint32_t>(jpeg.size()),
                     EncipherBuffer(jpeg, KeyFromText("OtherKey"), [] { return 0; }));
    wrongKey.AddAnimation().push_back({0, 0, 0, -2, kFrameStop, 0, 0});
    const auto wrong = wrongKey.Bytes();
    OClip d;
    // Under another key the block fails either the length check or decoding, and the load fails.
    EXPECT_FALSE(d.LoadFromMemory(wrong.data(), wrong.size()));
}

// Real JPEG frames whose records claim 4096 x 4096. A stream cut short after its header decodes from
// almost nothing and is refused before the picture is allocated; a small picture is made at its own size
// once its header has been read, whatever its record claims. Neither charges more than its bytes.
TEST(ClipFileRealJpeg, RecordSizesThatTheStreamsDoNotHoldCostNothing) {
    SetClipJpegCodec(DefaultClipJpegCodec());
    PictureBudget& program = PictureBudget::Program();
    const int64_t before = program.InUse();
    // Taken before the load, so the comparison below covers this load's peak against before.
    program.TakePeak();
    OClip c;
    const auto cutFile = oversized::ClaimingFile(5, oversized::FlatJpeg(4096, 620));
    EXPECT_LT(cutFile.size(), 3500u);
    EXPECT_FALSE(c.LoadFromMemory(cutFile.data(), cutFile.size()));
    EXPECT_FALSE(c.HasPictures());
    EXPECT_EQ(program.TakePeak(), before);

    const auto small = oversized::FlatJpeg(8);
    for (int frames : {10, 1000}) {
        SCOPED_TRACE(frames);
        const auto smallFile = oversized::ClaimingFile(frames, small);
        ASSERT_TRUE(c.LoadFromMemory(smallFile.data(), smallFile.size()));
        ASSERT_EQ(c.frames.size(), static_cast<size_t>(frames));
        EXPECT_EQ(c.frames.back()->Width(), 8);
        EXPECT_EQ(c.frames.back()->Height(), 8);
        // Each 8x8 frame may add at most 1024 bytes to the peak, whatever its record claims.
        EXPECT_LE(program.TakePeak() - before, int64_t{frames} * 1024);
        c.Clear();
    }
}
