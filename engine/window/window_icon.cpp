/*
 * Writes and reads the window icon as a 32-bit BMP. EncodeIconBmp lays out a 14-byte file header,
 * a 108-byte V4 info header with BGRA masks and the sRGB colour space, then rows bottom-up.
 * ParseIconBmp checks the header, planes, bit count, compression and masks, then copies rows into
 * a top-down IconImage, forcing pixels opaque when the file has no usable alpha. LoadIconFile
 * chains a size-limited read with the parse.
 */
#include "engine/window/window_icon.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/file_read.h"

namespace {

// 14 + 108 = 122 is the offset where the encoder's pixels start, the offset the tests use.
constexpr size_t kFileHeader = 14, kV4Header = 108;
constexpr uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
// A pixel read as a little-endian uint32 0xAARRGGBB is stored as the bytes B, G, R, A; the parser
// accepts only these masks.
constexpr uint32_t kRedMask = 0x00FF0000, kGreenMask = 0x0000FF00, kBlueMask = 0x000000FF,
                   kAlphaMask = 0xFF000000;
// Room for the largest header, its masks and a colour profile besides the pixels.
constexpr size_t kMaxIconBytes = size_t{kMaxIconSide} * kMaxIconSide * 4 + 65536;

// Least significant byte first; operator[] does no bounds check, so the caller must know at + 3
// lies in b.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v)), b.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

std::vector<uint8_t> EncodeIconBmp(const platform::IconImage& icon) {
    // The loop below reads width * height pixels, so pixels must hold at least that many.
    const uint32_t pixelBytes = static_cast<uint32_t>(icon.pixels.size() * 4);
    std::vector<uint8_t> b;
    b.reserve(kFileHeader + kV4Header + pixelBytes);
    b.push_back('B'), b.push_back('M');
    // The total file size, header plus pixels: 122 + 4 * 16 * 16 = 1146 for a 16x16 icon.
    Put32(b, static_cast<uint32_t>(kFileHeader + kV4Header + pixelBytes));
    Put32(b, 0);
    Put32(b, static_cast<uint32_t>(kFileHeader + kV4Header));
    Put32(b, kV4Header);
    Put32(b, static_cast<uint32_t>(icon.width));
    Put32(b, static_cast<uint32_t>(icon.height));  // positive: bottom-up
    Put16(b, 1);
    Put16(b, 32);
    // BI_BITFIELDS with the four masks below; because the V4 header's alpha mask sits at offset
    // 66, ParseIconBmp keeps the pixels' alpha.
    Put32(b, kBitFields);
    Put32(b, pixelBytes);
    Put32(b, 2835), Put32(b, 2835);  // 72 DPI
    Put32(b, 0), Put32(b, 0);
    Put32(b, kRedMask), Put32(b, kGreenMask), Put32(b, kBlueMask), Put32(b, kAlphaMask);
    Put32(b, 0x73524742);                  // 'sRGB'
    b.resize(kFileHeader + kV4Header, 0);  // no end points or gamma with sRGB
    // The last picture row comes first, as a positive height requires; a 3x5 icon writes row 4 at
    // offset 122.
    for (int row = icon.height - 1; row >= 0; --row)
        for (int x = 0; x < icon.width; ++x) Put32(b, icon.pixels[static_cast<size_t>(row) * icon.width + x]);
    return b;
}

bool ParseIconBmp(const std::vector<uint8_t>& b, platform::IconImage& icon) {
    // This guarantees a file header and a 40-byte info header, so every fixed field read below up
    // to offset 53 is in range.
    if (b.size() < kFileHeader + 40 || b[0] != 'B' || b[1] != 'M') return false;
    const uint32_t pixelsAt = Le32(b, 10), header = Le32(b, 14);
    // 40 is the plain info header and 124 the largest; smaller headers such as the 12-byte one are
    // refused, and the whole header must fit in the file.
    if (header < 40 || header > 124 || kFileHeader + header > b.size()) return false;
    const int32_t width = static_cast<int32_t>(Le32(b, 18)), height = static_cast<int32_t>(Le32(b, 22));
    const uint32_t compression = Le32(b, 30);
    if (Le16(b, 26) != 1 || Le16(b, 28) != 32) return false;
    // Rejecting heights below -kMaxIconSide also keeps INT32_MIN away from the negation below.
    if (width < 1 || width > kMaxIconSide || height == 0 || height < -kMaxIconSide || height > kMaxIconSide)
        return false;
    const int rows = height < 0 ? -height : height;
    // The channel masks lie at the same place whether in the header (52 bytes and more) or after a 40-byte
    // one.
    size_t headerEnd = kFileHeader + header;
    bool alpha = true;
    if (compression == kBitFields || compression == kAlphaBitFields) {
        // An alpha mask exists with BI_ALPHABITFIELDS or in a header of 56 bytes or more; after a
        // 40-byte BI_BITFIELDS header only three masks follow.
        const bool alphaMask = compression == kAlphaBitFields || header >= 56;
        // Masks after a 40-byte header extend it: 14 + 40 + 12 = 66 for three. For a 108-byte
        // header, max keeps 122.
        headerEnd = std::max(headerEnd, kFileHeader + 40 + (alphaMask ? 16 : 12));
        if (headerEnd > b.size()) return false;
        if (Le32(b, 54) != kRedMask || Le32(b, 58) != kGreenMask || Le32(b, 62) != kBlueMask) return false;
        const uint32_t a = alphaMask ? Le32(b, 66) : 0;
        // A zero alpha mask means there is no alpha channel, so the pixels are made opaque below.
        if (a != kAlphaMask && a != 0) return false;
        alpha = a == kAlphaMask;
    } else if (compression != kRgb) {
        return false;
    }
    // Computed in 64 bits so pixelsAt + pixelBytes cannot wrap; an offset of 0xFFFFFFF0 is then
    // refused.
    const uint64_t pixelBytes = uint64_t{4} * static_cast<uint64_t>(width) * static_cast<uint64_t>(rows);
    if (pixelsAt < headerEnd || pixelsAt + pixelBytes > b.size()) return false;
    // Built aside and moved in only on success, so every false return leaves the caller's icon as
    // it was.
    platform::IconImage out;
    out.width = width;
    out.height = rows;
    out.pixels.resize(static_cast<size_t>(width) * rows);
    bool anyAlpha = false;
    for (int r = 0; r < rows; ++r) {
        // Positive height means bottom-up, so file row r becomes picture row rows - 1 - r;
        // top-down files keep r.
        const int row = height > 0 ? rows - 1 - r : r;
        for (int x = 0; x < width; ++x) {
            const uint32_t v = Le32(b, pixelsAt + (static_cast<size_t>(r) * width + x) * 4);
            out.pixels[static_cast<size_t>(row) * width + x] = v;
            anyAlpha = anyAlpha || (v >> 24) != 0;
        }
    }
    // Without an alpha channel, or one that writers of plain 32-bit bitmaps leave all zero: opaque.
    if (!alpha || (compression == kRgb && !anyAlpha))
        for (uint32_t& v : out.pixels) v |= 0xFF000000;
    icon = std::move(out);
    return true;
}

bool LoadIconFile(const std::filesystem::path& path, platform::IconImage& icon) {
    std::vector<uint8_t> bytes;
    // The parse runs only if the read succeeded.
    return platform::ReadRegularFile(path, kMaxIconBytes, bytes) && ParseIconBmp(bytes, icon);
}
