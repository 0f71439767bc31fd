// The clip file reader on arbitrary bytes, decoding with the game's JPEG decoder. Blocks that decipher under
// the game's cipher are taken as they are (so the game's own clip files are worth seeding with); the rest
// take a stand-in cipher, which lets mutated inputs reach the decoder and the mask paths cheaply.
// A clip that loads is shown the way the screen shows one: cloned onto a screen, ticked and drawn (whole
// and by dirty rectangles), every frame of every animation drawn into a bitmap, and copied. A load that
// fails leaves the clip empty, whatever it held before.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/clip/clip.h"
#include "engine/clip/clip_writer.h"
#include "engine/clip/jpeg_codec_testing.h"
#include "engine/screen/engine.h"

namespace {

void DrawEveryFrame(OClip& clip, OBitmap& target) {
    const auto draw = [&] {
        if (const OBitmap* b = clip.Current()) target.Draw(b, 3, 2);
    };
    if (clip.animations.empty()) {
        for (int f = 0; f < static_cast<int>(clip.frames.size()); ++f) clip.SetFrame(f), draw();
        return;
    }
    for (int a = 0; a < static_cast<int>(clip.animations.size()); ++a)
        for (int f = 0; f < static_cast<int>(clip.animations[a]->frames.size()); ++f)
            clip.SetFrame(f, a), draw();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fakejpeg::UseGameCipherFirst();
    static const std::vector<uint8_t> earlier = [] {
        clipfile::ClipWriter w;
        w.AddSolid(2, 3, 0x123456);
        w.AddAnimation() = {{0, 0, 0, -1, 0, 0, 0}};
        w.AddAnimation() = {{1, 1, 0, -1, 0, 0, 0}};
        return w.Bytes();
    }();
    OClip clip;
    if (!clip.LoadFromMemory(earlier.data(), earlier.size())) __builtin_trap();
    if (!clip.LoadFromMemory(data, size)) {
        if (clip.HasPictures() || clip.Current() || clip.frameCount || clip.animCount) __builtin_trap();
        return 0;
    }
    static OEngine screen(nullptr, 0, 0, 160, 120);
    static OEngine* current = nullptr;
    static const bool shownOnce = screen.Show(&current);  // a screen draws only once shown
    (void)shownOnce;
    static OBitmap target(64, 48);
    auto shown = std::make_unique<OClip>();
    shown->CloneFrom(&clip);
    shown->x = 20, shown->y = 10;
    // The screen's alone: a script that ends its life deletes it there.
    screen.AddClip(std::move(shown));
    for (int i = 0; i < 6; ++i) {
        screen.redrawMode = i % 2 ? OEngine::kRedrawDirty : OEngine::kRedrawAll;
        screen.Tick(100);
    }
    screen.RemoveAllClips();
    DrawEveryFrame(clip, target);
    clip.SetFrame(0, 0);
    for (int i = 0; i < 4; ++i) clip.Tick(100);
    OClip copy(clip);
    DrawEveryFrame(copy, target);
    (void)copy.FrameSignature();
    return 0;
}
