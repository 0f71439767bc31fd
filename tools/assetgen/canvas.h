// A cairo drawing surface that turns into a Picture.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string_view>

#include "model.h"

namespace assetgen {

class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Opaque picture: the drawing composited over a background colour.
    Picture Opaque(uint32_t background) const;
    // Picture with a transparency mask; fully clear pixels take the key colour, so that pixel-exact hit
    // tests (which look at the key, not the mask) see them as transparent. No opaque pixel keeps the key.
    Picture Masked(uint32_t key) const;
    // Picture without mask whose clear pixels become the key colour (hard edges, for keyed pictures).
    Picture Keyed(uint32_t key, int threshold = 128) const;

  private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Releases cairo's and fontconfig's process-wide caches; call once when drawing is over for good.
void ReleaseDrawingCaches();

// Colour helpers on 0xRRGGBB values.
struct Rgb {
    double r, g, b;
};
Rgb ToRgb(uint32_t colour);
uint32_t Mix(uint32_t a, uint32_t b, double t);  // t = 0 gives a
uint32_t Lighten(uint32_t colour, double t);
uint32_t Darken(uint32_t colour, double t);
void SetColour(cairo_t* cr, uint32_t colour, double alpha = 1.0);
void AddStop(cairo_pattern_t* pattern, double offset, uint32_t colour);

}  // namespace assetgen
