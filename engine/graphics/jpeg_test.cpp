#include "engine/graphics/jpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>

#include "engine/cipher/keys.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/jpeg_testing.h"
#include "engine/graphics/picture_budget.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes RgbImage(int w, int h, const std::function<uint32_t(int, int)>& colour) {
    Bytes rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            rgb.insert(rgb.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                   static_cast<uint8_t>(c)});
        }
    return rgb;
}

Bytes Encode(const Bytes& pixels, int w, int h, int components, int quality) {
    Bytes out;
    EXPECT_TRUE(EncodeJpeg(pixels.data(), w, h, components, quality, out));
    return out;
}

// Top half red, bottom half blue: a flipped image or unswapped bytes both show.
Bytes RedOverBlue() {
    return Encode(RgbImage(40, 30, [](int, int y) { return y < 15 ? 0xFF0000u : 0x0000FFu; }), 40, 30, 3,
                  100);
}

int ChannelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int s = 0; s < 24; s += 8)
        worst = std::max(worst, std::abs(int(a >> s & 0xFF) - int(b >> s & 0xFF)));
    return worst;
}

void ExpectRedOverBlue(const OBitmap& bmp) {
    ASSERT_EQ(bmp.Width(), 40);
    ASSERT_EQ(bmp.Height(), 30);
    for (int y = 0; y < 30; ++y) {
        if (y >= 12 && y < 18) continue;  // chroma blurs across the edge
        const uint32_t want = y < 15 ? 0xFF0000u : 0x0000FFu;
        for (int x = 0; x < 40; x += 7)
            EXPECT_LE(ChannelDistance(bmp.PixelAt(x, y), want), 12) << x << "," << y;
    }
}

// The frame header's height and width fields.
void SetDeclaredSize(Bytes& jpeg, int w, int h) {
    ASSERT_TRUE(jpegtest::DeclareSize(jpeg, w, h)) << "no frame header";
}

// A file of these bytes for as long as the object lives; a random part keeps parallel runs apart.
class TempFile {
  public:
    TempFile(const std::string& name, const Bytes& bytes)
        : path_(std::filesystem::path(testing::TempDir()) /
                ("gh_jpeg_" + std::to_string(std::random_device{}()) + "_" + name)) {
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    std::string string() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

TEST(JpegSource, FillSequence) {
    Bytes block(4100);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7);
    const Bytes eoi{0xFF, 0xD9};
    const struct {
        size_t length;
        std::vector<size_t> dataChunks;
    } cases[] = {{4100, {4096, 4}}, {4096, {4096}}, {1, {1}}};
    for (const auto& c : cases) {
        const auto fills = JpegSourceFills(block.data(), c.length, 4);
        ASSERT_EQ(fills.size(), 4u);
        size_t offset = 0;
        for (size_t i = 0; i < 4; ++i) {
            if (i < c.dataChunks.size()) {
                ASSERT_EQ(fills[i].size(), c.dataChunks[i]) << c.length << " fill " << i;
                EXPECT_TRUE(
                    std::equal(fills[i].begin(), fills[i].end(), block.begin() + std::ptrdiff_t(offset)));
                offset += c.dataChunks[i];
            } else {
                EXPECT_EQ(fills[i], eoi) << c.length << " fill " << i;
            }
        }
    }
}

TEST(JpegLoad, RowAndByteOrderFromMemoryAndFile) {
    const Bytes jpeg = RedOverBlue();
    OBitmap fromMemory;
    ASSERT_TRUE(LoadJpegMemory(fromMemory, jpeg.data(), jpeg.size()));
    ExpectRedOverBlue(fromMemory);
    OBitmap fromFile;
    ASSERT_TRUE(LoadJpegFile(fromFile, TempFile("redblue.jpg", jpeg).string()));
    ExpectRedOverBlue(fromFile);
}

TEST(JpegLoad, EncoderRoundTripWithinCodecError) {
    const int w = 97, h = 61;  // not a multiple of the block size
    auto colour = [](int x, int y) {
        return uint32_t(x * 2) << 16 | uint32_t(y * 4) << 8 | uint32_t((x + y) & 0xFF);
    };
    OBitmap source(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = source.Row(y) + x * 3;
            const uint32_t c = colour(x, y);
            p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
        }
    Bytes jpeg;
    ASSERT_TRUE(EncodeJpeg(source, 95, jpeg));
    OBitmap back;
    ASSERT_TRUE(LoadJpegMemory(back, jpeg.data(), jpeg.size()));
    ASSERT_EQ(back.Width(), w);
    ASSERT_EQ(back.Height(), h);
    int worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            worst = std::max(worst, ChannelDistance(back.PixelAt(x, y), colour(x, y)));
    EXPECT_LE(worst, 16);
}

TEST(JpegLoad, SameSizeOverwritesInPlaceInsideASharedSection) {
    auto section = std::make_shared<DibSection>();
    ASSERT_TRUE(section->Create(120, 30));
    OBitmap left(40, 30, section), middle(40, 30, section), right(40, 30, section);
    for (OBitmap* b : {&left, &middle, &right}) {
        b->fillColor = 0x123456;
        b->Fill();
    }
    const Bytes jpeg = RedOverBlue();
    ASSERT_TRUE(LoadJpegMemory(middle, jpeg.data(), jpeg.size()));
    EXPECT_EQ(middle.Data()->section, section);
    ExpectRedOverBlue(middle);
    for (const OBitmap* b : {&left, &right})
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) ASSERT_EQ(b->PixelAt(x, y), 0x123456u);
    // The spare row above the section stays untouched as well.
    const uint8_t* spare = section->bits + ptrdiff_t(30) * section->stride;
    for (int i = 0; i < 120 * 3; ++i) ASSERT_EQ(spare[i], 0);
}

TEST(JpegLoad, OtherSizeGetsASectionOfItsOwn) {
    auto section = std::make_shared<DibSection>();
    ASSERT_TRUE(section->Create(20, 10));
    OBitmap small(10, 10, section), neighbour(10, 10, section);
    neighbour.fillColor = 0xABCDEF;
    neighbour.Fill();
    const Bytes jpeg = RedOverBlue();
    ASSERT_TRUE(LoadJpegMemory(small, jpeg.data(), jpeg.size()));
    EXPECT_NE(small.Data()->section, section);
    ExpectRedOverBlue(small);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(neighbour.PixelAt(x, y), 0xABCDEFu);
}

TEST(JpegLoad, GreyscaleBecomesThreeEqualChannels) {
    Bytes grey(32 * 16);
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>(i % 32 * 8);
    const Bytes jpeg = Encode(grey, 32, 16, 1, 90);
    OBitmap bmp;
    ASSERT_TRUE(LoadJpegMemory(bmp, jpeg.data(), jpeg.size()));
    ASSERT_EQ(bmp.Width(), 32);
    for (int x = 0; x < 32; ++x) {
        const uint32_t c = bmp.PixelAt(x, 5);
        EXPECT_EQ(c >> 16, c & 0xFF);
        EXPECT_EQ(c >> 8 & 0xFF, c & 0xFF);
        EXPECT_NEAR(int(c & 0xFF), x * 8, 10);
    }
}

// Progressive pictures decode like sequential ones, up to the scan limit; past it the stream is refused.
TEST(JpegLoad, ProgressiveUpToTheScanLimit) {
    const Bytes rgb = RgbImage(40, 30, [](int, int y) { return y < 15 ? 0xFF0000u : 0x0000FFu; });
    const Bytes grey(16 * 8, 0x80);
    for (const auto& [name, bytes, components] :
         {std::tuple{"colour", rgb, 3}, std::tuple{"grey", grey, 1}}) {
        SCOPED_TRACE(name);
        const int w = components == 3 ? 40 : 16, h = components == 3 ? 30 : 8;
        Bytes progressive, tooMany;
        ASSERT_TRUE(EncodeJpeg(bytes.data(), w, h, components, 90, progressive, JpegScans::Progressive));
        ASSERT_TRUE(EncodeJpeg(bytes.data(), w, h, components, 90, tooMany, JpegScans::TooMany));
        OBitmap bmp;
        ASSERT_TRUE(LoadJpegMemory(bmp, progressive.data(), progressive.size()));
        if (components == 3) ExpectRedOverBlue(bmp);
        int sos = 0;
        for (size_t i = 0; i + 1 < tooMany.size(); ++i) sos += tooMany[i] == 0xFF && tooMany[i + 1] == 0xDA;
        EXPECT_GT(sos, kMaxJpegScans);
        OBitmap refused(4, 4);
        refused.fillColor = 0x010203;
        refused.Fill();
        EXPECT_FALSE(LoadJpegMemory(refused, tooMany.data(), tooMany.size()));
        EXPECT_EQ(refused.Width(), 4);
    }
}

// Every refusal before decoding must leave the bitmap as it was.
TEST(JpegLoad, RefusedInputsLeaveTheBitmapAlone) {
    Bytes cmyk(16 * 16 * 4, 0x40);
    Bytes huge = RedOverBlue(), wide = RedOverBlue(), empty = RedOverBlue();
    SetDeclaredSize(huge, 60000, 60000);
    SetDeclaredSize(wide, kMaxJpegSide + 1, 8);
    SetDeclaredSize(empty, 40, 0);
    Bytes garbage(3000);
    std::mt19937 rng(5);
    for (auto& b : garbage) b = static_cast<uint8_t>(rng());
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"cmyk", Encode(cmyk, 16, 16, 4, 90)},
        {"huge", huge},
        {"wide", wide},
        {"zero height", empty},
        {"garbage", garbage},
        {"soi only", {0xFF, 0xD8}},
        {"one byte", {0xFF}},
    };
    for (const auto& c : cases) {
        OBitmap bmp(4, 4);
        bmp.fillColor = 0x010203;
        bmp.Fill();
        EXPECT_FALSE(LoadJpegMemory(bmp, c.data.data(), c.data.size())) << c.name;
        ASSERT_EQ(bmp.Width(), 4) << c.name;
        EXPECT_EQ(bmp.PixelAt(3, 3), 0x010203u) << c.name;
    }
    OBitmap bmp;
    const Bytes some = RedOverBlue();
    EXPECT_FALSE(LoadJpegMemory(bmp, some.data(), 0));
    EXPECT_FALSE(LoadJpegMemory(bmp, nullptr, 10));
    EXPECT_FALSE(LoadJpegFile(bmp, TempFile("empty.jpg", {}).string()));
    EXPECT_FALSE(LoadJpegFile(bmp, "/nonexistent/dir/picture.jpg"));
}

// A stream refused only after its last row (a scan header that names no component of the picture, where the
// end marker was) leaves the bitmap as it was: in place at the picture's size, or at another size.
TEST(JpegLoad, RefusedAfterTheScanLeavesTheBitmapAlone) {
    Bytes jpeg = RedOverBlue();
    ASSERT_GE(jpeg.size(), 2u);
    ASSERT_EQ(jpeg[jpeg.size() - 2], 0xFF);
    ASSERT_EQ(jpeg.back(), 0xD9);
    jpeg.resize(jpeg.size() - 2);
    jpeg.insert(jpeg.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x09, 0x00, 0x00, 0x3F, 0x00, 0xFF, 0xD9});
    const TempFile file("refused-late.jpg", jpeg);
    for (const auto& [w, h] : {std::pair{40, 30}, std::pair{4, 4}})
        for (const bool fromFile : {false, true}) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << (fromFile ? " from a file" : " from memory"));
            OBitmap bmp(w, h);
            bmp.fillColor = 0x010203;
            bmp.Fill();
            EXPECT_FALSE(fromFile ? LoadJpegFile(bmp, file.string())
                                  : LoadJpegMemory(bmp, jpeg.data(), jpeg.size()));
            ASSERT_EQ(bmp.Width(), w);
            ASSERT_EQ(bmp.Height(), h);
            int changed = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) changed += bmp.PixelAt(x, y) != 0x010203u;
            EXPECT_EQ(changed, 0);
        }
}

// Data that ends inside the image still decodes (the source ends it), data that ends before the image
// fails; no prefix may crash.
TEST(JpegLoad, EveryTruncation) {
    const Bytes jpeg = RedOverBlue();
    size_t firstGood = 0;
    for (size_t n = 1; n < jpeg.size(); ++n) {
        OBitmap bmp;
        const bool ok = LoadJpegMemory(bmp, jpeg.data(), n);
        if (ok && !firstGood) firstGood = n;
        if (ok) {
            EXPECT_EQ(bmp.Width(), 40);
        }
    }
    EXPECT_GT(firstGood, 100u);
    // Noise makes the scan most of the stream, so its half ends inside the picture.
    std::mt19937 rng(9);
    const Bytes noisy =
        Encode(RgbImage(64, 64, [&](int, int) { return uint32_t(rng() & 0xFFFFFF); }), 64, 64, 3, 90);
    OBitmap half;
    EXPECT_TRUE(LoadJpegMemory(half, noisy.data(), noisy.size() / 2));
    EXPECT_EQ(half.Width(), 64);
}

TEST(JpegLoad, EncipheredClipFrame) {
    const Bytes jpeg = RedOverBlue();
    const Bytes stored = EncipherBuffer(jpeg, kClipFrameKey);
    OBitmap bmp;
    ASSERT_TRUE(LoadEncipheredJpeg(bmp, stored.data(), stored.size(), jpeg.size(), kClipFrameKey));
    ExpectRedOverBlue(bmp);
    EXPECT_FALSE(LoadEncipheredJpeg(bmp, stored.data(), stored.size(), jpeg.size() - 1, kClipFrameKey));
    EXPECT_FALSE(LoadEncipheredJpeg(bmp, stored.data(), stored.size(), 0, kClipFrameKey));
    EXPECT_FALSE(LoadEncipheredJpeg(bmp, stored.data(), stored.size(), jpeg.size(), kHelpTextKey));
    EXPECT_FALSE(LoadEncipheredJpeg(bmp, stored.data(), stored.size() - 8, jpeg.size(), kClipFrameKey));
    EXPECT_FALSE(LoadEncipheredJpeg(bmp, stored.data(), 7, jpeg.size(), kClipFrameKey));
    const Bytes empty = EncipherBuffer({}, kClipFrameKey);
    EXPECT_FALSE(LoadEncipheredJpeg(bmp, empty.data(), empty.size(), 0, kClipFrameKey));
}

// A header claiming far more pixels than the stream's bytes could hold (a stream cut short, or a record's
// size written into it) is refused before anything is allocated. What a sane encoder makes still decodes:
// flat pictures of every layout, which compress best, and a cut picture of plausible size.
TEST(JpegLoad, PicturesLargerThanTheirBytesCanHoldAreRefused) {
    Bytes huge = RedOverBlue();
    SetDeclaredSize(huge, 4096, 4096);
    OBitmap bmp(40, 30, nullptr);
    bmp.fillColor = 0x123456;
    bmp.Fill();
    PictureBudget budget(int64_t{256} << 20);
    {
        const PictureBudget::Scope charging(budget);
        EXPECT_FALSE(LoadJpegMemory(bmp, huge.data(), huge.size()));
        EXPECT_EQ(budget.TakePeak(), 0);
        const TempFile file("huge.jpg", huge);
        EXPECT_FALSE(LoadJpegFile(bmp, file.string()));
        EXPECT_EQ(budget.TakePeak(), 0);
    }
    EXPECT_EQ(bmp.Width(), 40);
    EXPECT_EQ(bmp.PixelAt(3, 3), 0x123456u);

    Bytes tall = RedOverBlue();
    SetDeclaredSize(tall, 40, 300);
    OBitmap cut;
    EXPECT_TRUE(LoadJpegMemory(cut, tall.data(), tall.size()));
    EXPECT_EQ(cut.Height(), 300);

    const int side = 1024;
    const struct {
        int components;
        JpegScans scans;
    } layouts[] = {{1, JpegScans::Sequential},
                   {1, JpegScans::Progressive},
                   {3, JpegScans::Sequential},
                   {3, JpegScans::Progressive}};
    for (const auto& l : layouts) {
        SCOPED_TRACE(testing::Message() << l.components << " components, scans " << int(l.scans));
        const Bytes flat(static_cast<size_t>(side) * side * l.components, 0x80);
        Bytes jpeg;
        ASSERT_TRUE(EncodeJpeg(flat.data(), side, side, l.components, 75, jpeg, l.scans));
        OBitmap out;
        EXPECT_TRUE(LoadJpegMemory(out, jpeg.data(), jpeg.size())) << jpeg.size() << " bytes";
        EXPECT_EQ(out.Width(), side);
    }
}

// The decoder's rows and a re-created bitmap are charged to the current budget: what does not fit is
// refused with the bitmap left alone, and the rows go back once the bitmap has them.
TEST(JpegLoad, DecodingIsChargedToTheCurrentBudget) {
    const Bytes jpeg = RedOverBlue();
    OBitmap inPlace(40, 30, nullptr);
    inPlace.fillColor = 0x123456;
    inPlace.Fill();
    PictureBudget tight(40 * 30 * 3 - 1);
    {
        const PictureBudget::Scope charging(tight);
        EXPECT_FALSE(LoadJpegMemory(inPlace, jpeg.data(), jpeg.size()));
    }
    EXPECT_EQ(inPlace.PixelAt(3, 3), 0x123456u);
    EXPECT_EQ(tight.InUse(), 0);
    // A file refused so says it.
    const TempFile file("tight.jpg", jpeg);
    testing::internal::CaptureStderr();
    {
        const PictureBudget::Scope charging(tight);
        EXPECT_FALSE(LoadJpegFile(inPlace, file.string()));
    }
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        file.string() + ": refused: the pictures' budget of 3599 bytes is spent; no file holds any of it\n");

    PictureBudget budget(int64_t{1} << 20);
    OBitmap fresh;
    {
        const PictureBudget::Scope charging(budget);
        ASSERT_TRUE(LoadJpegMemory(inPlace, jpeg.data(), jpeg.size()));
        EXPECT_EQ(budget.InUse(), 0);
        EXPECT_EQ(budget.TakePeak(), 40 * 30 * 3);
        ASSERT_TRUE(LoadJpegMemory(fresh, jpeg.data(), jpeg.size()));
    }
    ExpectRedOverBlue(inPlace);
    ExpectRedOverBlue(fresh);
    EXPECT_EQ(budget.InUse(), int64_t{DibSection::StrideFor(40)} * 31);
    fresh.Reset();
    EXPECT_EQ(budget.InUse(), 0);
}

// The library's warnings and errors come out as one line per load, or per collector for many loads.
TEST(JpegLoad, MessagesComeOneLinePerLoad) {
    std::mt19937 rng(9);
    const Bytes noisy =
        Encode(RgbImage(64, 64, [&](int, int) { return uint32_t(rng() & 0xFFFFFF); }), 64, 64, 3, 90);
    const Bytes garbage = {0x00, 0x11, 0x22, 0x33};
    const Bytes whole = RedOverBlue();
    auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    OBitmap bmp;

    testing::internal::CaptureStderr();
    EXPECT_TRUE(LoadJpegMemory(bmp, noisy.data(), noisy.size() / 2));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines(said), 1) << said;
    EXPECT_NE(said.find("Premature end of JPEG file"), std::string::npos) << said;

    testing::internal::CaptureStderr();
    {
        const JpegMessages messages("three.clp");
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(LoadJpegMemory(bmp, noisy.data(), noisy.size() / 2));
        EXPECT_FALSE(LoadJpegMemory(bmp, garbage.data(), garbage.size()));
    }
    said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "three.clp: Premature end of JPEG file (and 3 more JPEG messages)\n");

    testing::internal::CaptureStderr();
    EXPECT_TRUE(LoadJpegMemory(bmp, whole.data(), whole.size()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// What an ordinary encoder writes loads, in each of its modes at its defaults, at sizes up to the largest:
// flat pictures, which compress best (arithmetic coding writes about 200 bytes at any size) and still hold
// every scan of the progressive script, and noisy ones.
TEST(JpegLoad, EveryEncoderModeLoadsAtItsDefaults) {
    struct Mode {
        const char* name;
        JpegScans scans;
        bool optimized, arithmetic;
    };
    const Mode modes[] = {{"baseline", JpegScans::Sequential, false, false},
                          {"optimised", JpegScans::Sequential, true, false},
                          {"progressive", JpegScans::Progressive, false, false},
                          {"arithmetic", JpegScans::Sequential, false, true},
                          {"arithmetic progressive", JpegScans::Progressive, false, true}};
    const struct {
        int w, h;
        bool noisy;
    } pictures[] = {{1, 1, false}, {33, 17, true}, {1024, 1024, false}, {4096, 4096, false}};
    std::mt19937 rng(3);
    for (const Mode& mode : modes)
        for (const int components : {1, 3})
            for (const auto& p : pictures) {
                // The largest in colour only where it costs the most passes.
                if (p.w == 4096 && components == 3 && mode.scans != JpegScans::Progressive) continue;
                Bytes pixels(static_cast<size_t>(p.w) * p.h * components, 0x80);
                if (p.noisy)
                    for (auto& b : pixels) b = static_cast<uint8_t>(rng());
                JpegEncoding how;
                how.scans = mode.scans;
                how.optimized = mode.optimized;
                how.arithmetic = mode.arithmetic;
                Bytes jpeg;
                ASSERT_TRUE(EncodeJpeg(pixels.data(), p.w, p.h, components, 75, jpeg, how));
                SCOPED_TRACE(testing::Message() << mode.name << ", " << components << " components, " << p.w
                                                << " x " << p.h << ": " << jpeg.size() << " bytes");
                OBitmap bmp;
                ASSERT_TRUE(LoadJpegMemory(bmp, jpeg.data(), jpeg.size()));
                EXPECT_EQ(bmp.Width(), p.w);
                EXPECT_EQ(bmp.Height(), p.h);
                if (!p.noisy) {
                    EXPECT_LE(ChannelDistance(bmp.PixelAt(p.w - 1, p.h / 2), 0x808080), 2);
                }
            }
}

// A progressive stream whose scans hold next to nothing costs a pass over the picture's blocks for each of
// them: the scan that takes the work past what the stream's bytes pay for is refused as it starts, long
// before its last, with nothing taken from the budget and the bitmap as it was. A picture whose scans hold
// its bytes takes as many of them as it has.
TEST(JpegLoad, ScansPastWhatTheStreamPaysForAreRefusedAsTheyStart) {
    const struct {
        const char* name;
        Bytes jpeg;
    } refused[] = {
        {"606 arithmetic-coded scans over 4096 x 4096 grey", jpegtest::ManyScans(4096, 1, 606, true)},
        {"496 Huffman-coded scans over 4096 x 4096 grey", jpegtest::ManyScans(4096, 1, 496, false)},
        {"300 arithmetic-coded scans over 4096 x 4096 colour", jpegtest::ManyScans(4096, 3, 300, true)},
    };
    EXPECT_LT(refused[0].jpeg.size(), 12u << 10);
    for (const auto& c : refused) {
        SCOPED_TRACE(testing::Message() << c.name << ", " << c.jpeg.size() << " bytes");
        ASSERT_FALSE(c.jpeg.empty());
        OBitmap bmp(4, 4);
        bmp.fillColor = 0x010203;
        bmp.Fill();
        PictureBudget budget(int64_t{256} << 20);
        testing::internal::CaptureStderr();
        {
            const PictureBudget::Scope charging(budget);
            EXPECT_FALSE(LoadJpegMemory(bmp, c.jpeg.data(), c.jpeg.size()));
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(budget.TakePeak(), 0);
        EXPECT_EQ(bmp.Width(), 4);
        EXPECT_EQ(bmp.PixelAt(3, 3), 0x010203u);
        int scan = 0;
        ASSERT_EQ(std::sscanf(said.c_str(),
                              "JPEG block: JPEG scan %d would take more work than its data pays for", &scan),
                  1)
            << said;
        EXPECT_LT(scan, 20) << said;
    }

    // The same scans over a small picture are paid for by their bytes, and decode without a complaint;
    // and so does a picture whose scans hold its bytes.
    const Bytes small = jpegtest::ManyScans(64, 1, 480, true);
    OBitmap bmp;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(LoadJpegMemory(bmp, small.data(), small.size()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_LE(ChannelDistance(bmp.PixelAt(63, 63), 0x808080), 2);
    std::mt19937 rng(4);
    Bytes noisy(256 * 256);
    for (auto& b : noisy) b = static_cast<uint8_t>(rng());
    JpegEncoding how;
    how.scans = JpegScans::Many;
    how.scanCount = 480;
    Bytes jpeg;
    ASSERT_TRUE(EncodeJpeg(noisy.data(), 256, 256, 1, 75, jpeg, how));
    EXPECT_TRUE(LoadJpegMemory(bmp, jpeg.data(), jpeg.size())) << jpeg.size() << " bytes";
    EXPECT_EQ(bmp.Width(), 256);
}

}  // namespace
