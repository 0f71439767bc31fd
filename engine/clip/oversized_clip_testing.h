#pragma once
// Clip files of real JPEG frames whose records claim far more than their streams hold, for tests of what
// loading them may cost.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/cipher/des.h"
#include "engine/cipher/keys.h"
#include "engine/clip/clip_writer.h"
#include "engine/graphics/jpeg.h"

namespace oversized {

// A flat grey picture of side x side, as a JPEG stream cut to its first `bytes` bytes when given.
inline std::vector<uint8_t> FlatJpeg(int side, size_t bytes = 0) {
    const std::vector<uint8_t> grey(static_cast<size_t>(side) * side, 0x80);
    std::vector<uint8_t> jpeg;
    EncodeJpeg(grey.data(), side, side, 1, 75, jpeg);
    if (bytes && bytes < jpeg.size()) jpeg.resize(bytes);
    return jpeg;
}

// `frames` JPEG bitmaps, each holding `jpeg` under a record of 4096 x 4096, without a shared section; every
// bitmap is a frame.
inline std::vector<uint8_t> ClaimingFile(int frames, const std::vector<uint8_t>& jpeg) {
    clipfile::ClipWriter w;
    w.SetNoSharedSection();
    const auto stored = EncipherBuffer(jpeg, kClipFrameKey, [] { return 0; });
    for (int i = 0; i < frames; ++i) w.AddJpeg(4096, 4096, static_cast<uint32_t>(jpeg.size()), stored);
    return w.Bytes();
}

}  // namespace oversized
