// The clip file reader on arbitrary bytes, decoding with the game's JPEG decoder. Blocks that decipher under
// the game's cipher are taken as they are (so the game's own clip files are worth seeding with); the rest
// take a stand-in cipher, which lets mutated inputs reach the decoder and the mask paths cheaply.
#include <cstddef>
#include <cstdint>

#include "engine/clip/clip.h"
#include "engine/clip/fake_jpeg_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        const ClipJpegCodec real = DefaultClipJpegCodec(), fake = fakejpeg::Codec();
        ClipJpegCodec both = real;
        both.decipher = [real, fake](const uint8_t* in, size_t n, uint8_t* out, size_t room,
                                     const DesKey& key) {
            const size_t plain = real.decipher(in, n, out, room, key);
            return plain ? plain : fake.decipher(in, n, out, room, key);
        };
        SetClipJpegCodec(both);
        return true;
    }();
    (void)installed;
    OClip clip;
    if (clip.LoadFromMemory(data, size)) {
        // Walk what was loaded the way the screen does.
        clip.SetFrame(0, 0);
        for (int i = 0; i < 4; ++i) clip.Tick(100);
        OClip copy(clip);
        (void)copy.FrameSignature();
    }
    return 0;
}
