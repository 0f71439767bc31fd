#include "engine/graphics/dib_section.h"

#include <cstdlib>

#include "engine/graphics/bitmap.h"

namespace {
// Larger than any screen or picture strip the game makes; keeps a hostile size from asking for gigabytes.
constexpr int kMaxSide = 32768;
constexpr int64_t kMaxBytes = int64_t{256} << 20;
}  // namespace

bool DibSection::Create(int w, int h) {
    width = w;
    height = h;
    storage_.reset();
    charge_.Release();
    bits = nullptr;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        stride = 0;
        return false;
    }
    stride = StrideFor(w);
    const int64_t bytes = int64_t{h + 1} * stride;
    if (bytes > kMaxBytes) return false;
    if (!PictureBudget::TakeInScope(bytes, charge_)) return false;
    // Zeroed like a fresh section; calloc gets large blocks as untouched zero pages instead of clearing them.
    storage_.reset(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(bytes), 1)));
    bits = storage_.get();
    if (!bits) charge_.Release();
    return bits != nullptr;
}

bool DibSection::CreateFor(const OBitmap& bitmap) {
    return Create(bitmap.Width(), bitmap.Height());
}

bool DibSection::Attach(OBitmap& bitmap) {
    OBitmapData& d = *bitmap.Data();
    if (d.width < 0 || d.height > height || d.width > width - nextFreeX) return false;
    d.sectionColumn = nextFreeX;
    nextFreeX += d.width;
    return true;
}
