/*
 * Builds the game's data files as a map from relative path to bytes, then writes them under a
 * folder. RenderFiles copies raw files, encodes each clip through the engine's clip writer, and
 * enciphers the configuration document and help text; WriteFiles walks the map in path order,
 * creating parent directories as needed.
 */
#include "writers.h"

#include <filesystem>

#include "engine/cipher/des.h"
#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"
#include "engine/clip/clip_writer.h"
#include "engine/document/config.h"
#include "engine/file/replace_file.h"
#include "engine/graphics/jpeg.h"
#include "engine/window/window_icon.h"

namespace assetgen {

namespace {

constexpr int kJpegQuality = 92;

int ZeroFiller() {
    return 0;
}

// The 0xRRGGBB pixels as bytes: blue first for the clip file's raw bitmaps, red first for the JPEG encoder.
std::vector<uint8_t> PixelBytes(const Picture& p, bool blueFirst) {
    // blueFirst gives shifts 0, 8, 16, so 0x123456 becomes 56 34 12; otherwise 12 34 56. The cast
    // keeps only the low byte, so any top byte is dropped.
    const int first = blueFirst ? 0 : 16, last = 16 - first;
    std::vector<uint8_t> out;
    out.reserve(p.pixels.size() * 3);
    for (uint32_t c : p.pixels) {
        out.push_back(static_cast<uint8_t>(c >> first));
        out.push_back(static_cast<uint8_t>(c >> 8));
        out.push_back(static_cast<uint8_t>(c >> last));
    }
    return out;
}

std::vector<uint8_t> EncodeClip(const ClipImage& clip) {
    clipfile::ClipWriter writer;
    for (const ClipBitmap& b : clip.bitmaps) {
        const Picture& p = b.picture;
        const auto w = static_cast<uint32_t>(p.width), h = static_cast<uint32_t>(p.height);
        switch (b.storage) {
            case Storage::kRaw:
                writer.AddRaw(w, h, PixelBytes(p, true));
                break;
            case Storage::kRawMask:
                writer.AddRawMasked(w, h, PixelBytes(p, true), p.mask);
                break;
            case Storage::kJpeg: {
                std::vector<uint8_t> jpeg;
                // A single failing JPEG abandons the whole clip, including bitmaps already added.
                if (!EncodeJpeg(PixelBytes(p, false).data(), p.width, p.height, 3, kJpegQuality, jpeg))
                    return {};
                std::vector<uint8_t> stored = EncipherBuffer(jpeg, kClipFrameKey, ZeroFiller);
                // The plain JPEG length travels next to the enciphered bytes, and the picture's
                // mask is stored with it as for raw masked bitmaps.
                writer.AddJpeg(w, h, static_cast<uint32_t>(jpeg.size()), std::move(stored), p.mask);
                break;
            }
        }
    }
    // Each animation is copied into a fresh slot from the writer, keeping the order of the clip's
    // list.
    for (const ClipAnimation& animation : clip.animations) writer.AddAnimation() = animation;
    return writer.Bytes();
}

std::string SerializeDocument(const DocumentValues& values) {
    OConfig document;
    for (const auto& [key, value] : values) document.SetInt(key, value);
    return document.Serialize();
}

}  // namespace

FileSet RenderFiles(const GameData& data) {
    FileSet files;
    for (const auto& [path, bytes] : data.raw) files[path] = bytes;
    for (const auto& [path, clip] : data.clips) files[path] = EncodeClip(clip);
    files["vrel.cfg"] =
        EncodeEncryptedFile(SerializeDocument(data.configuration), kConfigDocumentKey, ZeroFiller);
    files["help.dat"] = EncodeEncryptedFile(data.helpText, kHelpTextKey, ZeroFiller);
    if (!data.windowIcon.empty()) files[kWindowIconFile] = data.windowIcon;
    return files;
}

bool WriteFiles(const FileSet& files, const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    for (const auto& [name, bytes] : files) {
        const fs::path target = fs::path(folder) / name;
        std::error_code ec;
        // The error code is ignored here; if the directory cannot be made, ReplaceFile fails and
        // reports the path.
        fs::create_directories(target.parent_path(), ec);
        if (!ReplaceFile(target, bytes)) {
            error = "cannot write " + target.string();
            // Stops at the first failure; files written before it stay in place.
            return false;
        }
    }
    return true;
}

}  // namespace assetgen
