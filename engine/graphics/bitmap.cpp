/*
 * OBitmap is a 24-bit picture whose size, mask and pixel section live in a shared OBitmapData
 * record, so the copy constructor and ShareFrom give clones that see the same pixels. Create makes
 * a fresh record, places it in a DibSection (its own or a given one, at sectionColumn), then fills
 * it. Draw composites another bitmap onto this one after clipping both rectangles, choosing per
 * pixel between the source's mask, its colour key and its drawMode blend. Memory rows run
 * bottom-up, so every pixel access goes through Row or MaskRow. Text goes through the platform
 * renderer in gTextStyle.
 */
#include "engine/graphics/bitmap.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "engine/graphics/text_style.h"
#include "platform/text.h"

OBitmap::OBitmap() {
    Reset();
}

// A fill of -1 keeps the fill colour Reset just set.
OBitmap::OBitmap(int w, int h, std::shared_ptr<DibSection> section) {
    Reset();
    Create(w, h, -1, std::move(section));
}

OBitmap::OBitmap(const OBitmap& other) {
    Reset();
    ShareFrom(&other);
}

OBitmap::~OBitmap() = default;

void OBitmap::Reset() {
    data_ = std::make_shared<OBitmapData>();
    drawOffsetX = drawOffsetY = 0;
    frameAction = frameArg1 = frameArg2 = 0;
    fillColor = 0xFFFFFF;
    colorKey = -1;
    drawMode = 0;
}

// Negative sizes become 0. Only this bitmap gets the new record; clones keep the old one. A given
// section is not prepared with CreateFor, only attached.
bool OBitmap::Create(int w, int h, int64_t fill, std::shared_ptr<DibSection> section) {
    data_ = std::make_shared<OBitmapData>(std::max(w, 0), std::max(h, 0));
    if (!section) {
        section = std::make_shared<DibSection>();
        section->CreateFor(*this);
    }
    if (!section->Attach(*this)) return false;
    data_->section = std::move(section);
    if (!HasPixels()) return false;
    // Only the low 24 bits count: 0x12345678 fills with 0x345678.
    if (fill != -1) fillColor = static_cast<uint32_t>(fill) & 0xFFFFFF;
    Fill();
    return true;
}

// Copies the pixel record and the draw settings, but not fillColor or the frame fields.
bool OBitmap::ShareFrom(const OBitmap* other) {
    if (!other) return false;
    if (other == this) return true;
    data_ = other->data_;
    drawMode = other->drawMode;
    colorKey = other->colorKey;
    drawOffsetX = other->drawOffsetX;
    drawOffsetY = other->drawOffsetY;
    return true;
}

// The old mask is freed before the budget is asked for the new one. A failed allocation releases
// the charge again. An empty bitmap still gets one byte, so success is never null. The bytes start
// at zero, which is opaque.
uint8_t* OBitmap::AllocAlphaMask() {
    if (!HasPixels()) return nullptr;
    const size_t n = static_cast<size_t>(Width()) * static_cast<size_t>(Height());
    data_->mask.reset();
    if (!PictureBudget::TakeInScope(static_cast<int64_t>(n), data_->maskCharge)) return nullptr;
    data_->mask.reset(new (std::nothrow) uint8_t[n ? n : 1]());
    if (!data_->mask) data_->maskCharge.Release();
    return data_->mask.get();
}

uint8_t* OBitmap::GetPixels() const {
    if (!HasPixels()) return nullptr;
    // A bitmap may share its section with others; sectionColumn picks its columns.
    return data_->section->bits + static_cast<ptrdiff_t>(data_->sectionColumn) * 3;
}

uint32_t OBitmap::PixelAt(int x, int y) const {
    if (!HasPixels() || x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
    const uint8_t* p = Row(y) + x * 3;
    // Memory order is blue, green, red, so p[2] is red.
    return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

void OBitmap::Fill(const ORect* rect) {
    if (!HasPixels()) return;
    int l = 0, t = 0, r = Width(), b = Height();
    if (rect) {
        l = std::max(rect->left, 0);
        t = std::max(rect->top, 0);
        r = std::min(rect->right, Width());
        b = std::min(rect->bottom, Height());
    }
    if (l >= r || t >= b) return;
    const uint8_t bgr[3] = {static_cast<uint8_t>(fillColor), static_cast<uint8_t>(fillColor >> 8),
                            static_cast<uint8_t>(fillColor >> 16)};
    // One row's span is filled by doubling the pixel, and the other rows copy it: whole-span copies instead
    // of three bytes at a time. Nothing outside the rectangle's bytes of each row is written.
    const size_t bytes = static_cast<size_t>(r - l) * 3;
    uint8_t* const first = Row(t) + l * 3;
    std::memcpy(first, bgr, 3);
    // Each copy doubles the filled span, capped at what is left, and never overlaps its source.
    // For 5 pixels (15 bytes) the span grows 3, 6, 12, 15.
    for (size_t done = 3; done < bytes;) {
        const size_t n = std::min(done, bytes - done);
        std::memcpy(first + done, first, n);
        done += n;
    }
    for (int y = t + 1; y < b; ++y) std::memcpy(Row(y) + l * 3, first, bytes);
}

void OBitmap::SetColorKey(int64_t c) {
    if (c == -1) {
        // A bitmap without pixels, or an empty one, gets no key.
        colorKey = HasPixels() && Width() > 0 && Height() > 0 ? static_cast<int32_t>(PixelAt(0, 0)) : -1;
    } else {
        colorKey = static_cast<int32_t>(c);
    }
}

namespace {
// p is the destination's weight out of 256: s=0, d=255, p=128 gives 127.
inline uint8_t Blend(int s, int d, int p) {
    return static_cast<uint8_t>(s + (((d - s) * p) >> 8));
}
inline uint32_t Rgb(const uint8_t* p) {
    return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}
}  // namespace

void OBitmap::Draw(const OBitmap* src, int x, int y, const ORect* rect) {
    if (!src || !HasPixels() || !src->HasPixels()) return;
    const int w = Width(), h = Height();
    if (x >= w || y >= h) return;

    // The source rectangle is held with inclusive right and bottom bounds.
    int sl = 0, st = 0, sr = src->Width() - 1, sb = src->Height() - 1;
    if (rect) {
        sl = std::max(rect->left, 0);
        st = std::max(rect->top, 0);
        sr = std::min(sr, rect->right - 1);
        sb = std::min(sb, rect->bottom - 1);
    }
    if (sl > sr || st > sb) return;

    // Done in 64 bits so that a large x or y cannot overflow. With a source 10 wide at x=-3,
    // columns 0..6 are written, read from source column 3 on.
    const int64_t dl = std::max<int64_t>(int64_t{sl} + x, 0), dr = std::min<int64_t>(int64_t{sr} + x, w - 1);
    const int64_t dt = std::max<int64_t>(int64_t{st} + y, 0), db = std::min<int64_t>(int64_t{sb} + y, h - 1);
    if (dl > dr || dt > db) return;

    const uint8_t* mask = src->data_->mask.get();
    const uint32_t key = static_cast<uint32_t>(src->colorKey);
    const int mode = src->drawMode;
    const int cols = static_cast<int>(dr - dl + 1);
    for (int dy = static_cast<int>(dt); dy <= db; ++dy) {
        const int sy = dy - y;
        const uint8_t* s = src->Row(sy) + (dl - x) * 3;
        uint8_t* d = Row(dy) + dl * 3;
        if (mask) {
            const uint8_t* m = src->MaskRow(sy) + (dl - x);
            for (int i = 0; i < cols; ++i, s += 3, d += 3) {
                // With a mask the colour key is ignored. A sum of 0 copies the pixel, 255 or more
                // leaves it, and anything between blends it.
                const int p = m[i] + mode;
                if (p == 0) {
                    std::memcpy(d, s, 3);
                } else if (p < 255) {
                    for (int c = 0; c < 3; ++c) d[c] = Blend(s[c], d[c], p);
                }
            }
        } else if (mode == 0) {
            if (src->colorKey == -1) {
                // With no key and no blend, a whole row is copied at once.
                std::memcpy(d, s, static_cast<size_t>(cols) * 3);
                continue;
            }
            for (int i = 0; i < cols; ++i, s += 3, d += 3)
                if (Rgb(s) != key) std::memcpy(d, s, 3);
        } else {
            for (int i = 0; i < cols; ++i, s += 3, d += 3) {
                if (Rgb(s) == key) continue;
                for (int c = 0; c < 3; ++c) d[c] = Blend(s[c], d[c], mode);
            }
        }
    }
}

namespace {
platform::FontDesc FontFromStyle(const TTextStyle& s) {
    platform::FontDesc f;
    // The face array need not end in a NUL, so its length is bounded.
    f.face = std::string(s.face, strnlen(s.face, sizeof s.face));
    f.sizePt = s.size;
    f.bold = s.bits & kTextBold;
    f.italic = s.bits & kTextItalic;
    f.underline = s.bits & kTextUnderline;
    f.charset = static_cast<int>(s.charset);
    return f;
}
}  // namespace

bool OBitmap::DrawText(const char* text, int x, int y) {
    if (!text || !HasPixels()) return false;
    const DibSection& sec = *data_->section;
    platform::TextTarget t;
    // The target is the whole shared section, so x is shifted by this bitmap's column.
    t.bits = sec.bits;
    t.stride = sec.stride;
    t.columns = sec.width;
    t.rows = sec.height + 1;
    t.viewHeight = sec.height;
    return platform::DrawText(FontFromStyle(gTextStyle), gTextStyle.color, gTextStyle.background, text, t,
                              x + data_->sectionColumn, y);
}

bool OBitmap::MeasureText(const char* text, int* width, int* height) const {
    if (!text || !HasPixels()) return false;
    int w = 0, h = 0;
    if (!platform::MeasureText(FontFromStyle(gTextStyle), text, w, h)) return false;
    // On failure the outputs are left untouched, and either output may be null.
    if (width) *width = w;
    if (height) *height = h;
    return true;
}
