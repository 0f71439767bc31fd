// The window's icon file: what the writer writes reads back pixel for pixel; every file that is not a 32-bit
// bitmap of a sane size, or is shorter than its pixels, is refused without touching the icon; and a window
// shows the icon before it is first shown, or starts without one when the file is missing or bad.
#include "engine/window/window_icon.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/window/window.h"
#include "platform/headless/headless.h"

namespace {

namespace fs = std::filesystem;

// Red holds x, green holds y, blue is 0x5A, and alpha varies with x and y, so swapped rows,
// columns or lost alpha break equality. The 1x1 pixel has alpha 0 and still reads back as 0,
// because the encoder's file carries an alpha mask.
platform::IconImage Pattern(int w, int h) {
    platform::IconImage icon;
    icon.width = w, icon.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            icon.pixels.push_back(static_cast<uint32_t>((x * 7 + y * 13) & 0xFF) << 24 | uint32_t(x) << 16 |
                                  uint32_t(y) << 8 | 0x5A);
    return icon;
}

// Overwrites four bytes in place, least significant first; b must already reach at + 3.
void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(WindowIcon, WhatIsWrittenReadsBackAndTheWriterOrderIsBottomUp) {
    // These sizes cover the smallest icon, a square, an odd non-square one and the largest
    // accepted.
    for (const auto& [w, h] : {std::pair{1, 1}, {64, 64}, {3, 5}, {kMaxIconSide, kMaxIconSide}}) {
        const platform::IconImage icon = Pattern(w, h);
        const auto bytes = EncodeIconBmp(icon);
        platform::IconImage back;
        ASSERT_TRUE(ParseIconBmp(bytes, back)) << w << "x" << h;
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        EXPECT_EQ(back.pixels, icon.pixels);
    }
    // The file's first row is the picture's bottom one.
    const auto bytes = EncodeIconBmp(Pattern(3, 5));
    // 122 is where the V4 file's pixels begin, and byte 1 of a pixel is green.
    EXPECT_EQ(bytes[122 + 1], 4);  // green holds y: the bottom row's
}

// The variants other writers make: a 40-byte header with the pixels' alpha (or none), a top-down file, masks
// after a 40-byte header.
TEST(WindowIcon, CommonVariantsOfThirtyTwoBitBitmapsRead) {
    const platform::IconImage icon = Pattern(4, 3);
    const auto v4 = EncodeIconBmp(icon);
    // Header cut to 40 bytes, plain BI_RGB.
    std::vector<uint8_t> plain(v4.begin(), v4.begin() + 54);
    // Pixels move to 54 right after a 40-byte header with BI_RGB; the pixels copied from offset
    // 122 follow.
    Set32(plain, 10, 54), Set32(plain, 14, 40), Set32(plain, 30, 0);
    plain.insert(plain.end(), v4.begin() + 122, v4.end());
    platform::IconImage back;
    ASSERT_TRUE(ParseIconBmp(plain, back));
    // Pattern's alpha bytes are not all zero, so BI_RGB keeps them as alpha.
    EXPECT_EQ(back.pixels, icon.pixels);
    // All alpha zero: an opaque picture.
    std::vector<uint8_t> noAlpha = plain;
    // Starting at 54 + 3 and stepping by 4 zeroes the fourth byte of every pixel.
    for (size_t i = 54 + 3; i < noAlpha.size(); i += 4) noAlpha[i] = 0;
    ASSERT_TRUE(ParseIconBmp(noAlpha, back));
    for (size_t i = 0; i < back.pixels.size(); ++i) EXPECT_EQ(back.pixels[i], icon.pixels[i] | 0xFF000000);
    // Top-down.
    std::vector<uint8_t> topDown(v4.begin(), v4.begin() + 122);
    // Height -3 marks top-down rows, so the pixels are appended in picture order, row 0 first.
    Set32(topDown, 22, static_cast<uint32_t>(-3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            for (int i = 0; i < 4; ++i)
                topDown.push_back(static_cast<uint8_t>(icon.pixels[y * 4 + x] >> (8 * i)));
    ASSERT_TRUE(ParseIconBmp(topDown, back));
    EXPECT_EQ(back.pixels, icon.pixels);
    // BI_BITFIELDS after a 40-byte header: three masks, no alpha.
    std::vector<uint8_t> masks(v4.begin(), v4.begin() + 66);
    Set32(masks, 10, 66), Set32(masks, 14, 40);
    masks.insert(masks.end(), v4.begin() + 122, v4.end());
    ASSERT_TRUE(ParseIconBmp(masks, back));
    // With no alpha mask, the pixels are forced opaque and only their alpha differs from the
    // source.
    EXPECT_EQ(back.pixels[0], icon.pixels[0] | 0xFF000000);
}

// Each case edits one copy of a good 8x8 file. The lowest height is INT32_MIN, whose negation
// would overflow. Pixels past the end uses an offset that, plus 256 pixel bytes, would wrap in 32
// bits. Pixels inside the header puts them at 60, within the 122-byte header.
TEST(WindowIcon, FilesThatAreNotOneAreRefusedAndTheIconStaysAsItWas) {
    const auto good = EncodeIconBmp(Pattern(8, 8));
    using Edit = std::function<void(std::vector<uint8_t>&)>;
    const struct {
        const char* what;
        Edit edit;
    } cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"a file header alone", [](auto& b) { b.resize(14); }},
        {"not BM", [](auto& b) { b[1] = 'A'; }},
        {"one pixel short", [](auto& b) { b.pop_back(); }},
        {"a header of 12 bytes (OS/2)", [](auto& b) { Set32(b, 14, 12); }},
        {"a header past the file", [](auto& b) { Set32(b, 14, 124), b.resize(100); }},
        {"24 bits a pixel", [](auto& b) { b[28] = 24; }},
        {"two planes", [](auto& b) { b[26] = 2; }},
        {"run-length coded", [](auto& b) { Set32(b, 30, 1); }},
        {"PNG inside", [](auto& b) { Set32(b, 30, 5); }},
        {"other masks", [](auto& b) { Set32(b, 54, 0x000000FF), Set32(b, 62, 0x00FF0000); }},
        {"an alpha mask elsewhere", [](auto& b) { Set32(b, 66, 0x0000FF00); }},
        {"no width", [](auto& b) { Set32(b, 18, 0); }},
        {"a negative width", [](auto& b) { Set32(b, 18, static_cast<uint32_t>(-8)); }},
        {"no height", [](auto& b) { Set32(b, 22, 0); }},
        {"the lowest height", [](auto& b) { Set32(b, 22, 0x80000000u); }},
        {"too wide", [](auto& b) { Set32(b, 18, kMaxIconSide + 1); }},
        {"too tall, top-down", [](auto& b) { Set32(b, 22, static_cast<uint32_t>(-(kMaxIconSide + 1))); }},
        {"pixels inside the header", [](auto& b) { Set32(b, 10, 60); }},
        {"pixels past the end", [](auto& b) { Set32(b, 10, 0xFFFFFFF0u); }},
    };
    for (const auto& c : cases) {
        auto bytes = good;
        c.edit(bytes);
        // The icon starts as a 2x2 pattern, so a parse that wrote into it before failing would
        // show.
        platform::IconImage icon = Pattern(2, 2);
        EXPECT_FALSE(ParseIconBmp(bytes, icon)) << c.what;
        EXPECT_EQ(icon.pixels, Pattern(2, 2).pixels) << c.what;
    }
}

// OnCreate always succeeds, so a failed Create cannot come from the handler.
class IconWindow : public OWindow {
  public:
    bool OnCreate() override { return true; }
};

struct IconFolder {
    // Named by the process id so test processes running at the same time get separate folders.
    fs::path dir = fs::temp_directory_path() / ("gh_icon_" + std::to_string(::getpid()));
    IconFolder() { fs::create_directories(dir); }
    ~IconFolder() {
        std::error_code ec;
        // The error_code overload keeps cleanup failures from throwing out of the destructor.
        fs::remove_all(dir, ec);
    }
    // Writes the bytes to a file of that name in the folder and returns its full path.
    std::string File(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return (dir / name).string();
    }
};

TEST(WindowIcon, TheWindowHasItBeforeItIsShownAndStartsWithoutABadOne) {
    IconFolder folder;
    const platform::IconImage icon = Pattern(16, 16);
    const std::string good = folder.File("good.bmp", EncodeIconBmp(icon));
    auto cut = EncodeIconBmp(icon);
    // Keeping half the bytes leaves the headers but not all the pixels, so the parse fails.
    cut.resize(cut.size() / 2);
    // A directory named like a bitmap, which LoadIconFile must not take as an icon.
    fs::create_directory(folder.dir / "folder.bmp");
    const struct {
        std::string file;
        bool shown;
    } cases[] = {{good, true},
                 {folder.File("cut.bmp", cut), false},
                 {(folder.dir / "missing.bmp").string(), false},
                 {(folder.dir / "folder.bmp").string(), false},
                 {"", false}};
    for (const auto& c : cases) {
        headless::Reset();
        IconWindow w;
        // An empty path becomes a null iconFile, meaning no icon is asked for.
        w.iconFile = c.file.empty() ? nullptr : c.file.c_str();
        // Create succeeds in every case; a bad or missing icon file only leaves the window without
        // an icon.
        ASSERT_TRUE(w.Create("Glimmerhold", "OMainWindow", 100, 100)) << c.file;
        if (c.shown) {
            EXPECT_TRUE(headless::Window().iconBeforeShown);
            EXPECT_EQ(headless::Window().icon.width, 16);
            EXPECT_EQ(headless::Window().icon.pixels, icon.pixels);
        } else {
            // Width 0 shows that no icon reached the native window.
            EXPECT_EQ(headless::Window().icon.width, 0) << c.file;
        }
        // No case raises a message box, so icon failures stay silent.
        EXPECT_TRUE(headless::MessageBoxes().empty()) << c.file;
    }
}

}  // namespace
