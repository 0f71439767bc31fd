// The adapter onto the engine's own writers: the clip writer, OConfig, the cipher and the JPEG encoder.
#include <span>

#include "engine/cipher/des.h"
#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"
#include "engine/document/config.h"
#include "engine/graphics/jpeg.h"
#include "tools/cliplib/clip_writer.h"
#include "writers.h"

namespace assetgen {

namespace {

constexpr int kJpegQuality = 92;

// The filler handed to the cipher encoders; it returns 0 on every call.
int ZeroFiller() {
    return 0;
}

// Unpacks each 0xRRGGBB pixel into blue, green, red bytes for the raw bitmaps.
std::vector<uint8_t> Bgr(const Picture& p) {
    std::vector<uint8_t> out;
    out.reserve(p.pixels.size() * 3);
    for (uint32_t c : p.pixels) {
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(static_cast<uint8_t>(c >> 8));
        out.push_back(static_cast<uint8_t>(c >> 16));
    }
    return out;
}

// Red, green, blue bytes, three channels per pixel, for the JPEG encoder.
std::vector<uint8_t> Rgb(const Picture& p) {
    std::vector<uint8_t> out;
    out.reserve(p.pixels.size() * 3);
    for (uint32_t c : p.pixels) {
        out.push_back(static_cast<uint8_t>(c >> 16));
        out.push_back(static_cast<uint8_t>(c >> 8));
        out.push_back(static_cast<uint8_t>(c));
    }
    return out;
}

class EngineWriters final : public ProjectWriters {
  public:
    // Bitmaps are added in order, so their indices match the ones the frames store.
    std::vector<uint8_t> EncodeClip(const ClipImage& clip) override {
        cliplib::ClipWriter writer;
        for (const ClipBitmap& b : clip.bitmaps) {
            const Picture& p = b.picture;
            const auto w = static_cast<uint32_t>(p.width), h = static_cast<uint32_t>(p.height);
            switch (b.storage) {
                case Storage::kRaw:
                    writer.AddRaw(w, h, Bgr(p));
                    break;
                case Storage::kRawMask:
                    writer.AddRawMasked(w, h, Bgr(p), p.mask);
                    break;
                case Storage::kJpeg: {
                    std::vector<uint8_t> jpeg;
                    // If any JPEG fails to encode, the whole clip comes back empty. The JPEG is
                    // stored enciphered with the clip frame key, and the writer also receives its
                    // plain length.
                    if (!EncodeJpeg(Rgb(p).data(), p.width, p.height, 3, kJpegQuality, jpeg)) return {};
                    std::vector<uint8_t> stored = EncipherBuffer(jpeg, kClipFrameKey, ZeroFiller);
                    writer.AddJpeg(w, h, static_cast<uint32_t>(jpeg.size()), std::move(stored), p.mask);
                    break;
                }
            }
        }
        for (const ClipAnimation& animation : clip.animations) {
            auto& frames = writer.AddAnimation();
            // Frames are copied field by field into the writer's own frame type.
            for (const ClipFrame& f : animation)
                frames.push_back({f.offsetX, f.offsetY, f.bitmap, f.colorKey, f.action, f.arg1, f.arg2});
        }
        return writer.Bytes();
    }

    std::string SerializeDocument(const DocumentValues& values) override {
        OConfig document;
        // std::map iterates in key order, so the keys are set alphabetically.
        for (const auto& [key, value] : values) document.SetInt(key, value);
        return document.Serialize();
    }

    std::vector<uint8_t> EncodeEnciphered(std::string_view plain, Secret secret) override {
        // Any secret other than kConfiguration uses the help text key.
        const DesKey& key = secret == Secret::kConfiguration ? kConfigDocumentKey : kHelpTextKey;
        return EncodeEncryptedFile(plain, key, ZeroFiller);
    }
};

}  // namespace

std::unique_ptr<ProjectWriters> MakeProjectWriters() {
    return std::make_unique<EngineWriters>();
}

}  // namespace assetgen
