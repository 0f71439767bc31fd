#pragma once
// Layout of clip files (".clp"), little-endian throughout; shared by the reader and the writer.
#include <cstdint>

// Frame-script actions carried by each frame.
enum FrameAction : int32_t {
    kFrameNext = 0,
    kFrameStop = 1,
    kFrameExpire = 2,
    kFrameGoto = 3,
    kFrameGotoStop = 4,
    kFrameEvent = 5,
};

// A frame's colour key: 0xRRGGBB, or one of these.
inline constexpr int32_t kFrameKeyTopLeft = -1;
inline constexpr int32_t kFrameKeyNone = -2;

namespace clipfile {

inline constexpr char kSignature[12] = {'t', 'e', 's', 's', 'm', 'a', 'r', 'k', ' ', 'c', 'l', 'p'};
inline constexpr int kHeaderSize = 28;
inline constexpr int kBitmapRecordSize = 12;
inline constexpr int kFrameRecordSize = 28;
inline constexpr int kMaxBitmaps = 1000;

// Bitmap kinds; any value not listed here is raw pixels without a mask.
inline constexpr uint32_t kKindRaw = 0;
inline constexpr uint32_t kKindJpeg = 10;
inline constexpr uint32_t kKindJpegMask = 26;
inline constexpr uint32_t kKindRawMask = 4;  // 5 and 6 read alike

inline bool IsJpegKind(uint32_t kind) {
    return kind == kKindJpeg || kind == kKindJpegMask;
}
inline bool HasMask(uint32_t kind) {
    return kind == 4 || kind == 5 || kind == 6 || kind == kKindJpegMask;
}

// Shared DIB size field: width in the high half, height in the low half.
inline constexpr uint32_t PackDibSize(uint32_t w, uint32_t h) {
    return (w & 0xFFFF) << 16 | (h & 0xFFFF);
}

}  // namespace clipfile
