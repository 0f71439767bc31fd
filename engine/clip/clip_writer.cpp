/*
 * Builds clip files in memory. Bitmaps and animations are collected in order, and each bitmap Add
 * call returns the index that a frame's bitmap field refers to. Bytes serialises them
 * little-endian: the header, then the bitmap records with their payloads, then each animation's
 * frame records. Header counts and the DIB size may be overridden, so the header can disagree with
 * the records that follow. WriteFile hands the bytes to ReplaceFile and returns its result.
 */
#include "engine/clip/clip_writer.h"

#include <algorithm>

#include "engine/clip/clip_format.h"
#include "engine/file/replace_file.h"

namespace clipfile {
namespace {
// The low byte goes first, so 0x01020304 is written as 04 03 02 01.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& v) {
    out.insert(out.end(), v.begin(), v.end());
}
}  // namespace

// The zero-based index returned is the value a ClipFrame's bitmap field names.
int ClipWriter::AddBitmap(ClipBitmap b) {
    bitmaps_.push_back(std::move(b));
    return static_cast<int>(bitmaps_.size()) - 1;
}

// Raw bitmaps carry no mask or JPEG data, and plainLength stays 0.
int ClipWriter::AddRaw(uint32_t w, uint32_t h, std::vector<uint8_t> pixels) {
    return AddBitmap({w, h, clipfile::kKindRaw, std::move(pixels), {}, 0, {}});
}

int ClipWriter::AddRawMasked(uint32_t w, uint32_t h, std::vector<uint8_t> pixels, std::vector<uint8_t> mask) {
    return AddBitmap({w, h, clipfile::kKindRawMask, std::move(pixels), std::move(mask), 0, {}});
}

int ClipWriter::AddJpeg(uint32_t w, uint32_t h, uint32_t plainLength, std::vector<uint8_t> stored,
                        std::vector<uint8_t> mask) {
    // An empty mask selects kind 10 and any mask kind 26, so HasMask later decides whether the
    // mask bytes are written.
    const uint32_t kind = mask.empty() ? clipfile::kKindJpeg : clipfile::kKindJpegMask;
    return AddBitmap({w, h, kind, {}, std::move(mask), plainLength, std::move(stored)});
}

int ClipWriter::AddSolid(uint32_t w, uint32_t h, uint32_t rgb) {
    // Three bytes per pixel, blue first: 0x102030 fills each pixel as 30 20 10; the size is
    // computed in size_t.
    std::vector<uint8_t> px(size_t{w} * h * 3);
    for (size_t i = 0; i < px.size(); i += 3) {
        px[i] = static_cast<uint8_t>(rgb);
        px[i + 1] = static_cast<uint8_t>(rgb >> 8);
        px[i + 2] = static_cast<uint8_t>(rgb >> 16);
    }
    return AddRaw(w, h, std::move(px));
}

// The returned reference is valid only until the next AddAnimation, since emplace_back may
// reallocate.
std::vector<ClipFrame>& ClipWriter::AddAnimation() {
    animations_.emplace_back();
    return animations_.back();
}

std::vector<uint8_t> ClipWriter::Bytes() const {
    // Without an explicit size, the DIB holds the summed widths and the tallest height: 4x4 and
    // 2x6 pack to 0x00060006. With no bitmaps it is 0.
    uint32_t dib = 0;
    if (dib_) {
        dib = *dib_;
    } else if (!bitmaps_.empty()) {
        uint32_t w = 0, h = 0;
        for (const auto& b : bitmaps_) {
            w += b.width;
            h = std::max(h, b.height);
        }
        dib = clipfile::PackDibSize(w, h);
    }
    // The signature plus four 32-bit words make the 28-byte header.
    std::vector<uint8_t> out(std::begin(clipfile::kSignature), std::end(clipfile::kSignature));
    Put32(out, static_cast<uint32_t>(bitmapCountOverride.value_or(static_cast<int32_t>(bitmaps_.size()))));
    Put32(out,
          static_cast<uint32_t>(animationCountOverride.value_or(static_cast<int32_t>(animations_.size()))));
    Put32(out, dib);
    Put32(out, 0);
    for (const auto& b : bitmaps_) {
        Put32(out, b.width);
        Put32(out, b.height);
        // Width, height and kind form the 12-byte record; JPEG kinds add the plain length and
        // stored size before the stored bytes.
        Put32(out, b.kind);
        if (clipfile::IsJpegKind(b.kind)) {
            Put32(out, b.plainLength);
            Put32(out, static_cast<uint32_t>(b.stored.size()));
            Append(out, b.stored);
        } else {
            Append(out, b.pixels);
        }
        // The mask follows the pixels or JPEG bytes only for kinds 4, 5, 6 and 26.
        if (clipfile::HasMask(b.kind)) Append(out, b.mask);
    }
    for (const auto& anim : animations_) {
        Put32(out, static_cast<uint32_t>(anim.size()));
        for (const ClipFrame& f : anim) {
            // Each animation writes its frame count, then seven 32-bit fields per frame, the
            // 28-byte frame record.
            for (int32_t v : {f.offsetX, f.offsetY, f.bitmap, f.colorKey, f.action, f.arg1, f.arg2})
                Put32(out, static_cast<uint32_t>(v));
        }
    }
    return out;
}

bool ClipWriter::WriteFile(const std::string& path) const {
    return ReplaceFile(path, Bytes());
}

}  // namespace clipfile
