#pragma once
// Stand-ins for the cipher and the JPEG decoder, for tests and fuzzers of the clip reader: a key XOR, and a
// "JPEG" that is "FJPG", width, height and one colour (u32 each). Enough to drive every branch of the reader.
#include <cstring>
#include <string>
#include <vector>

#include "engine/cipher/keys.h"
#include "engine/clip/clip_codec.h"
#include "engine/graphics/bitmap.h"

namespace fakejpeg {

inline std::vector<uint8_t> Encipher(const std::vector<uint8_t>& plain) {
    std::vector<uint8_t> out = plain;
    const DesKey& key = kClipFrameKey;
    for (size_t i = 0; i < out.size(); ++i) out[i] ^= static_cast<uint8_t>(key[i % key.size()]);
    return out;
}

inline std::vector<uint8_t> Jpeg(uint32_t w, uint32_t h, uint32_t rgb) {
    std::vector<uint8_t> v = {'F', 'J', 'P', 'G'};
    for (uint32_t x : {w, h, rgb})
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
    return v;
}

inline uint32_t Le32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24;
}

inline ClipJpegCodec Codec() {
    ClipJpegCodec c;
    c.decipher = [](const uint8_t* in, size_t n, uint8_t* out, size_t room, const DesKey& key) -> size_t {
        if (n > room) return 0;
        for (size_t i = 0; i < n; ++i) out[i] = in[i] ^ static_cast<uint8_t>(key[i % key.size()]);
        return n;
    };
    c.decode = [](OBitmap& b, const uint8_t* p, size_t n) {
        if (n != 16 || std::memcmp(p, "FJPG", 4) != 0) return false;
        const uint32_t w = Le32(p + 4), h = Le32(p + 8);
        if (w == 0 || h == 0 || w > 4096 || h > 4096) return false;
        if (static_cast<int>(w) != b.Width() || static_cast<int>(h) != b.Height()) {
            if (!b.Create(static_cast<int>(w), static_cast<int>(h))) return false;
        }
        b.fillColor = Le32(p + 12);
        b.Fill();
        return true;
    };
    return c;
}

// The fuzzers' codec: blocks that decipher under the game's cipher are taken as they are (so the game's own
// clip files are worth seeding with), the rest take the stand-in cipher, which lets mutated inputs reach the
// decoder cheaply; decoding is always the game's own.
inline ClipJpegCodec GameCipherFirst() {
    const ClipJpegCodec real = DefaultClipJpegCodec(), fake = Codec();
    ClipJpegCodec both = real;
    both.decipher = [real, fake](const uint8_t* in, size_t n, uint8_t* out, size_t room, const DesKey& key) {
        const size_t plain = real.decipher(in, n, out, room, key);
        return plain ? plain : fake.decipher(in, n, out, room, key);
    };
    return both;
}

// Installs GameCipherFirst once for the process (a fuzzer's first input).
inline void UseGameCipherFirst() {
    static const bool installed = (SetClipJpegCodec(GameCipherFirst()), true);
    (void)installed;
}

}  // namespace fakejpeg
