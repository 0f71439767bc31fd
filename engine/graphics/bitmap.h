#pragma once
#include <cstdint>
#include <memory>

#include "engine/graphics/dib_section.h"
#include "engine/graphics/rect.h"

// The pixel record that cloned bitmaps share (OBitmap::Data()).
struct OBitmapData {
    OBitmapData(int w = 0, int h = 0) : width(w), height(h) {}
    OBitmapData(const OBitmapData&) = delete;
    OBitmapData& operator=(const OBitmapData&) = delete;

    PictureBudget::Charge maskCharge;  // declared first: released after the mask is freed
    std::unique_ptr<uint8_t[]> mask;   // width x height, same row order as the pixels; 0 opaque, 255 clear
    const int width, height;           // fixed for the record's life
    int sectionColumn = 0;
    std::shared_ptr<DibSection> section;  // shared with the other bitmaps placed in it
};

// A 24-bit picture in a DibSection. Pixel (x, y) lives at GetPixels() + (h - 1 - y) * stride + x * 3, in the
// order blue, green, red.
class OBitmap {
  public:
    OBitmap();
    OBitmap(int w, int h, std::shared_ptr<DibSection> section = nullptr);
    // Shares the other's pixels (and mask).
    OBitmap(const OBitmap& other);
    OBitmap& operator=(const OBitmap&) = delete;
    virtual ~OBitmap();

    void Reset();
    // New pixels of w x h, in the given section or one of its own; filled with fill (or the fill colour
    // when fill is -1). False when no pixel memory could be had.
    bool Create(int w, int h, int64_t fill = -1, std::shared_ptr<DibSection> section = nullptr);
    bool ShareFrom(const OBitmap* other);
    // Allocates a cleared (opaque) mask of width x height bytes, charged like the pixels
    // (DibSection::Create).
    uint8_t* AllocAlphaMask();

    int Width() const { return data_->width; }
    int Height() const { return data_->height; }
    bool HasPixels() const { return data_->section && data_->section->bits; }
    int Stride() const { return data_->section ? data_->section->stride : 0; }
    // First byte of memory row 0 of this bitmap's columns; null without pixel memory.
    uint8_t* GetPixels() const;
    // Image row y (0 = top).
    uint8_t* Row(int y) const { return GetPixels() + static_cast<ptrdiff_t>(Height() - 1 - y) * Stride(); }
    uint8_t* MaskRow(int y) const {
        return data_->mask.get() + static_cast<ptrdiff_t>(Height() - 1 - y) * Width();
    }
    // The 0xRRGGBB colour at (x, y); 0 outside the image.
    uint32_t PixelAt(int x, int y) const;

    void Fill(const ORect* rect = nullptr);
    // -1 takes the colour of the top-left pixel now; any other value is the key itself.
    void SetColorKey(int64_t c);
    void Draw(const OBitmap* source, int x, int y, const ORect* rect = nullptr);

    // Text in gTextStyle at (x, y); its top row lands on image row y - 1.
    bool DrawText(const char* text, int x, int y);
    bool MeasureText(const char* text, int* width, int* height) const;

    // Shared by the clones; replaced only by Reset, Create and ShareFrom.
    const std::shared_ptr<OBitmapData>& Data() const { return data_; }

    int drawOffsetX = 0, drawOffsetY = 0;
    uint32_t fillColor = 0xFFFFFF;
    int drawMode = 0;  // 0 opaque; 1..255 the destination's weight out of 256
    int frameAction = 0, frameArg1 = 0, frameArg2 = 0;
    int32_t colorKey = -1;

  private:
    std::shared_ptr<OBitmapData> data_;
};
