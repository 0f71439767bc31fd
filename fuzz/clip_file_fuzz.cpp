// The clip file reader on arbitrary bytes. The stand-in JPEG codec lets inputs reach the JPEG and mask paths.
#include <cstddef>
#include <cstdint>

#include "engine/clip/clip.h"
#include "engine/clip/fake_jpeg_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        SetClipJpegCodec(fakejpeg::Codec());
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
