#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/graphics/picture_budget.h"

class OBitmap;

// One block of 24-bit pixel memory that several bitmaps share side by side; the bitmaps placed in it own it
// together (OBitmapData::section). Rows are bottom-up and there is
// one spare row above the top, so a bitmap of the section's height sees image row y at view row y + 1.
class DibSection {
  public:
    DibSection() = default;
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;

    static int StrideFor(int width) { return ((width * 24 + 31) & ~31) / 8; }

    // Allocates (h + 1) rows of w pixels, zeroed, charged to the current picture budget while they live.
    // False (and no pixels) for a size that cannot be had.
    bool Create(int w, int h);
    bool CreateFor(const OBitmap& bitmap);
    // Gives the bitmap the next free columns (the caller then shares the section with it). Refused when it
    // does not fit the section.
    bool Attach(OBitmap& bitmap);

    bool HasPixels() const { return bits != nullptr; }

    int nextFreeX = 0;
    int width = 0;
    int height = 0;  // without the spare row
    int stride = 0;
    uint8_t* bits = nullptr;  // memory row 0

  private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    PictureBudget::Charge charge_;  // declared first: released after the storage is freed
    std::unique_ptr<uint8_t, Free> storage_;
};
