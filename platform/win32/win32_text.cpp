// Text through GDI: fonts made from the text style, strings drawn into a 24-bit DIB section and copied into
// the target's rows. Used by the win32 and headless back ends alike on Windows.
#include "platform/win32/win32_backend.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "platform/text.h"

namespace platform {
namespace {

struct FontKey {
    std::string face;
    int px;
    bool bold, italic, underline;
    int charset;
    auto operator<=>(const FontKey&) const = default;
};

struct GdiFont {
    HFONT font = nullptr;
    int height = 0;
    ~GdiFont() {
        if (font) DeleteObject(font);
    }
};

// One memory context for measuring, and the fonts made so far (main thread only, as all drawing).
class FontCache {
  public:
    ~FontCache() {
        if (dc_) DeleteDC(dc_);
    }
    HDC Dc() {
        if (!dc_) dc_ = CreateCompatibleDC(nullptr);
        return dc_;
    }
    GdiFont* Get(const FontDesc& d) {
        const int px = FontPixelHeight(d.sizePt);
        if (px <= 0 || px > 1000 || !Dc()) return nullptr;
        FontKey key{d.face, px, d.bold, d.italic, d.underline, d.charset};
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second.get();
        auto f = std::make_unique<GdiFont>();
        // A negative height asks for the em height, as the text style's point size means.
        f->font = CreateFontA(-px, 0, 0, 0, d.bold ? FW_BOLD : FW_NORMAL, d.italic, d.underline, FALSE,
                              static_cast<DWORD>(std::clamp(d.charset, 0, 255)), OUT_TT_PRECIS,
                              CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                              d.face.substr(0, LF_FACESIZE - 1).c_str());
        if (f->font) {
            HGDIOBJ old = SelectObject(dc_, f->font);
            TEXTMETRICA tm{};
            if (GetTextMetricsA(dc_, &tm)) f->height = tm.tmHeight;
            SelectObject(dc_, old);
        }
        GdiFont* raw = f->font ? f.get() : nullptr;
        fonts_.emplace(std::move(key), f->font ? std::move(f) : nullptr);
        return raw;
    }

  private:
    HDC dc_ = nullptr;
    std::map<FontKey, std::unique_ptr<GdiFont>> fonts_;
};

FontCache& Cache() {
    static FontCache cache;
    return cache;
}

std::string_view UpToNul(std::string_view text) {
    return text.substr(0, std::min(text.find('\0'), kMaxTextLetters));
}

bool Extent(GdiFont* f, std::string_view text, int& width) {
    HDC dc = Cache().Dc();
    HGDIOBJ old = SelectObject(dc, f->font);
    SIZE sz{};
    const BOOL ok = GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &sz);
    SelectObject(dc, old);
    width = ok ? sz.cx : 0;
    return ok;
}

}  // namespace

bool MeasureText(const FontDesc& font, std::string_view text, int& width, int& height) {
    GdiFont* f = Cache().Get(font);
    if (!f) return false;
    text = UpToNul(text);
    if (!Extent(f, text, width)) return false;
    height = f->height;
    return true;
}

bool DrawText(const FontDesc& font, uint32_t color, uint32_t background, std::string_view text,
              const TextTarget& t, int x, int y) {
    GdiFont* f = Cache().Get(font);
    if (!f || !t.bits) return false;
    text = UpToNul(text);
    int width = 0;
    if (!Extent(f, text, width)) return false;
    const int height = f->height;
    if (width <= 0 || height <= 0) return true;

    // The string's cells in a section of their own, top-down.
    void* bits = nullptr;
    HBITMAP section = win32::MakeTopDownSection(width, height, bits);
    if (!section) return false;
    HDC dc = Cache().Dc();
    HGDIOBJ oldBitmap = SelectObject(dc, section);
    HGDIOBJ oldFont = SelectObject(dc, f->font);
    SetTextColor(dc, RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF));
    SetBkColor(dc, RGB((background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF));
    SetBkMode(dc, OPAQUE);
    RECT cell{0, 0, width, height};
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &cell, text.data(), static_cast<UINT>(text.size()), nullptr);
    GdiFlush();
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);

    // View row g is memory row viewHeight - g; only rows and columns inside the target are touched.
    const int stride = win32::SectionStride(width);
    const int x0 = std::max(0, x), x1 = std::min(t.columns, x + width);
    for (int r = 0; r < height && x0 < x1; ++r) {
        const int mem = t.viewHeight - (y + r);
        if (mem < 0 || mem >= t.rows) continue;
        std::copy_n(static_cast<const uint8_t*>(bits) + static_cast<ptrdiff_t>(r) * stride + (x0 - x) * 3,
                    (x1 - x0) * 3, t.bits + static_cast<ptrdiff_t>(mem) * t.stride + x0 * 3);
    }
    DeleteObject(section);
    return true;
}

}  // namespace platform

namespace win32 {

HBITMAP MakeTopDownSection(int width, int height, void*& bits) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section && !bits) DeleteObject(section), section = nullptr;
    return section;
}

}  // namespace win32
