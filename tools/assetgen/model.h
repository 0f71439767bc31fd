// In-memory form of everything the builder produces, before any file writer sees it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/clip/clip_writer.h"

namespace assetgen {

// 0xRRGGBB pixels, top row first; the optional mask holds 0 for opaque and 255 for clear.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> mask;

    bool HasMask() const { return !mask.empty(); }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

enum class Storage { kRaw, kRawMask, kJpeg };

struct ClipBitmap {
    Picture picture;
    Storage storage = Storage::kRaw;  // kJpeg pictures are encoded by the writer
};

// Frames as the clip writer takes them; every frame the builder makes sets its colour key.
using clipfile::ClipFrame;
using ClipAnimation = std::vector<ClipFrame>;

// One clip file: its bitmaps, packed into one shared section, and its animations (none: every bitmap is a
// looping frame keyed by its top-left pixel).
struct ClipImage {
    std::vector<ClipBitmap> bitmaps;
    std::vector<ClipAnimation> animations;

    int AddBitmap(Picture picture, Storage storage);
    // A bitmap shown as its own animation of one stopped frame (a control's picture, a still frame).
    void AddStill(Picture picture, Storage storage, int32_t colorKey);
    int SharedWidth() const;
    int SharedHeight() const;
};

// The configuration document's values: every key the rules read is an integer.
using DocumentValues = std::map<std::string, int32_t>;

struct GameData {
    std::vector<std::pair<std::string, ClipImage>> clips;           // "clp/but0.clp", ...
    std::vector<std::pair<std::string, std::vector<uint8_t>>> raw;  // "wav/i0.wav", "music/....mid"
    DocumentValues configuration;                                   // vrel.cfg
    std::string helpText;                                           // help.dat plaintext (cp1252 markup)
    std::vector<uint8_t> windowIcon;                                // the window's icon (kWindowIconFile)

    const ClipImage* FindClip(const std::string& path) const;
    std::vector<std::string> OutputPaths() const;
};

}  // namespace assetgen
