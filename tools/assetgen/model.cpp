/*
 * Builds and queries the in-memory clips and works out the list of files a full build writes. A
 * clip's bitmaps sit side by side in one shared section, so its width is the sum of their widths
 * and its height is the tallest one.
 */
#include "model.h"

#include <algorithm>

#include "engine/window/window_icon.h"

namespace assetgen {

// Returns the new bitmap's index, which frames store in their bitmap field.
int ClipImage::AddBitmap(Picture picture, Storage storage) {
    ClipBitmap bitmap;
    bitmap.picture = std::move(picture);
    bitmap.storage = storage;
    bitmaps.push_back(std::move(bitmap));
    return static_cast<int>(bitmaps.size()) - 1;
}

void ClipImage::AddStill(Picture picture, Storage storage, int32_t colorKey) {
    ClipFrame frame;
    frame.bitmap = AddBitmap(std::move(picture), storage);
    frame.colorKey = colorKey;
    frame.action = kFrameStop;
    animations.push_back({frame});
}

int ClipImage::SharedWidth() const {
    int width = 0;
    for (const auto& b : bitmaps) width += b.picture.width;
    return width;
}

int ClipImage::SharedHeight() const {
    int height = 0;
    for (const auto& b : bitmaps) height = std::max(height, b.picture.height);
    return height;
}

const ClipImage* GameData::FindClip(const std::string& path) const {
    for (const auto& [name, clip] : clips)
        if (name == path) return &clip;
    return nullptr;
}

// Clip and raw names, then the two fixed documents, then the icon only when it is non-empty, all
// sorted by name.
std::vector<std::string> GameData::OutputPaths() const {
    std::vector<std::string> paths;
    for (const auto& c : clips) paths.push_back(c.first);
    for (const auto& r : raw) paths.push_back(r.first);
    paths.push_back("vrel.cfg");
    paths.push_back("help.dat");
    if (!windowIcon.empty()) paths.push_back(kWindowIconFile);
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace assetgen
