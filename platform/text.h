#pragma once
// Fonts and 8-bit text (Windows Western code page) drawn into 24-bit bottom-up pixel rows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct FontDesc {
    std::string face;  // e.g. "Arial"
    int sizePt = 10;   // points at 96 DPI
    bool bold = false, italic = false, underline = false;
    int charset = 1;
};

// Target of text drawing. GDI-like view: view row g is memory row (viewHeight - g).
struct TextTarget {
    uint8_t* bits = nullptr;  // memory row 0
    int stride = 0;
    int columns = 0;     // pixels per row available
    int rows = 0;        // memory rows available
    int viewHeight = 0;  // height the view is measured from (rows - 1 for a section with a spare row)
};

// Em height in pixels for a size in points at 96 DPI (rounded half away from zero).
int FontPixelHeight(int sizePt);

// Text is measured and drawn up to its first zero byte and at most this many letters: far more than any
// line of the game, and it bounds what one long word can cost.
inline constexpr size_t kMaxTextLetters = 4096;

// Advance-sum width (no kerning) and line height of text; false when no font can be had.
bool MeasureText(const FontDesc& font, std::string_view text, int& width, int& height);

// Draws text with its top-left cell corner at view point (x, y): the cells are filled with background
// (0xRRGGBB) and the glyphs drawn antialiased in color. Clipped to the target.
bool DrawText(const FontDesc& font, uint32_t color, uint32_t background, std::string_view text,
              const TextTarget& target, int x, int y);

}  // namespace platform
