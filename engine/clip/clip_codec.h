#pragma once
// How the clip reader turns an enciphered JPEG block into pixels: by default the game's cipher and JPEG
// decoder; tests may put a stand-in in their place.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/cipher/des.h"

class OBitmap;

struct ClipJpegCodec {
    // Deciphers n stored bytes under the key (kClipFrameKey) into out (room for n + 10 bytes); returns the
    // plain length, 0 on failure.
    std::function<size_t(const uint8_t* stored, size_t n, uint8_t* out, size_t room, const DesKey& key)>
        decipher;
    // Decodes a JPEG stream into the bitmap, re-creating it at the stream's size when that differs.
    std::function<bool(OBitmap& bitmap, const uint8_t* jpeg, size_t n)> decode;
};

ClipJpegCodec DefaultClipJpegCodec();
void SetClipJpegCodec(ClipJpegCodec codec);
const ClipJpegCodec& GetClipJpegCodec();
