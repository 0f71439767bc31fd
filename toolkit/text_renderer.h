#pragma once
// Measuring and drawing of 8-bit text in a style. Rich text goes through this so that layout can be checked
// with a fixed-width stand-in and so that measuring never depends on a canvas having pixels.
#include <string_view>

#include "engine/graphics/text_style.h"

class OBitmap;

class ATextRenderer {
  public:
    virtual ~ATextRenderer() = default;
    // Advance-sum width and cell height; false (both 0) when no font can be had.
    virtual bool Measure(const TTextStyle& style, std::string_view text, int& width, int& height) = 0;
    // Top-left of the text cell at (x, y); the cell is painted in the style's background. Clipped.
    virtual void Draw(OBitmap& target, const TTextStyle& style, std::string_view text, int x, int y) = 0;
};

// The platform's fonts, through gTextStyle and OBitmap.
ATextRenderer& SystemTextRenderer();
// What new rich-text clips use (a clip may be given another, as the tests do).
ATextRenderer& DefaultTextRenderer();
