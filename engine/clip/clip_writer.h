#pragma once
// Writes clip files: raw and masked bitmaps, enciphered JPEG blocks, animations and frame scripts. Used by
// the data builder and by tests (which also use the overrides to make damaged files); the game only reads.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/clip/clip_format.h"

namespace clipfile {

struct ClipFrame {
    int32_t offsetX = 0, offsetY = 0;
    int32_t bitmap = 0;
    int32_t colorKey = kFrameKeyTopLeft;  // or kFrameKeyNone, or 0xRRGGBB
    int32_t action = kFrameNext, arg1 = 0, arg2 = 0;
};

struct ClipBitmap {
    uint32_t width = 0, height = 0, kind = 0;
    std::vector<uint8_t> pixels;  // raw kinds: top row first, B, G, R, no padding
    std::vector<uint8_t> mask;    // mask kinds: top row first, 0 opaque .. 255 clear
    uint32_t plainLength = 0;     // JPEG kinds: the deciphered length
    std::vector<uint8_t> stored;  // JPEG kinds: the enciphered bytes
};

class ClipWriter {
  public:
    // Returns the new bitmap's index. Pixels are width * height * 3 bytes, B, G, R.
    int AddRaw(uint32_t w, uint32_t h, std::vector<uint8_t> pixels);
    int AddRawMasked(uint32_t w, uint32_t h, std::vector<uint8_t> pixels, std::vector<uint8_t> mask);
    // A block of stored (already enciphered) bytes that decipher to plainLength bytes of JPEG stream.
    int AddJpeg(uint32_t w, uint32_t h, uint32_t plainLength, std::vector<uint8_t> stored,
                std::vector<uint8_t> mask = {});
    int AddBitmap(ClipBitmap b);
    // One colour everywhere (0xRRGGBB).
    int AddSolid(uint32_t w, uint32_t h, uint32_t rgb);

    // Animations in order; with none, every bitmap becomes a frame of the clip.
    std::vector<ClipFrame>& AddAnimation();
    void AddFrame(int anim, const ClipFrame& f) { animations_.at(static_cast<size_t>(anim)).push_back(f); }

    // The shared section: by default wide enough for every bitmap side by side; 0 for none.
    void SetSharedSection(uint32_t w, uint32_t h) { dib_ = (w & 0xFFFF) << 16 | (h & 0xFFFF); }
    void SetNoSharedSection() { dib_ = 0; }

    // For damaged files: header counts that differ from what follows.
    std::optional<int32_t> bitmapCountOverride, animationCountOverride;

    std::vector<uint8_t> Bytes() const;
    // Written aside and renamed into place.
    bool WriteFile(const std::string& path) const;

  private:
    std::vector<ClipBitmap> bitmaps_;
    std::deque<std::vector<ClipFrame>> animations_;  // a deque: references from AddAnimation stay valid
    std::optional<uint32_t> dib_;
};

}  // namespace clipfile
