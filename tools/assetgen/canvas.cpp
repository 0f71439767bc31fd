/*
 * Wraps a cairo ARGB32 image surface for drawing and turns the finished drawing into a Picture in
 * one of three ways: composited over a background, with a transparency mask, or hard-keyed. All
 * three go through ReadPicture, which flushes the surface, reads each premultiplied pixel back as
 * unpremultiplied RGBA and hands it to a per-mode converter. The free colour helpers work on
 * 0xRRGGBB values and scale channels to 0..1 for cairo calls.
 */
#include "canvas.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

Canvas::Canvas(int width, int height) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    // A context created on a failed surface is itself in an error state, so checking the context
    // catches both failures.
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cairo: cannot create a canvas");
    // Grey antialiasing with slight hinting is set once here, so all text drawn through cr_ is
    // rendered the same way.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
}

Canvas::~Canvas() {
    // The context is destroyed before the surface it targets.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

namespace {

struct Pixel {
    int r, g, b, a;  // unpremultiplied
};

Pixel ReadPixel(const unsigned char* data, int stride, int x, int y) {
    // Cairo stores each ARGB32 pixel as one native-endian 32-bit word, with alpha in the top byte
    // and colour premultiplied by alpha.
    uint32_t v = *reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride + x * 4);
    int a = (v >> 24) & 0xFF;
    int r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
    // Unpremultiply with rounding; alpha 0 and 255 need no division, and the min guards against
    // values above 255. Example: stored red 64 at alpha 128 gives (64*255+64)/128 = 128.
    if (a > 0 && a < 255) {
        r = std::min(255, (r * 255 + a / 2) / a);
        g = std::min(255, (g * 255 + a / 2) / a);
        b = std::min(255, (b * 255 + a / 2) / a);
    }
    return {r, g, b, a};
}

uint32_t Pack(int r, int g, int b) {
    return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// Moves a colour one step off the key so that only see-through pixels carry it.
uint32_t AvoidKey(uint32_t colour, uint32_t key) {
    // Flips the lowest blue bit, so a colour equal to a key of 0x123456 becomes 0x123457.
    return colour == key ? (colour ^ 0x000001) : colour;
}

// The surface as a picture (with a mask when asked), each pixel made by convert(pixel, colour, mask byte).
template <typename Convert>
Picture ReadPicture(cairo_surface_t* surface, int width, int height, bool withMask, Convert convert) {
    // Flush so that all pending drawing is in the image data before it is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    Picture p;
    p.width = width;
    p.height = height;
    p.pixels.resize(static_cast<size_t>(width) * height);
    if (withMask) p.mask.resize(p.pixels.size());
    // Without a mask, converters write their mask byte here and it is discarded.
    uint8_t unused = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            convert(ReadPixel(data, stride, x, y), p.pixels[i], withMask ? p.mask[i] : unused);
        }
    return p;
}

}  // namespace

Picture Canvas::Opaque(uint32_t background) const {
    const Rgb bg = ToRgb(background);
    return ReadPicture(surface_, width_, height_, false, [&](const Pixel& px, uint32_t& colour, uint8_t&) {
        // Over-compositing on unpremultiplied values: at alpha 51 (0.2), red 200 over a white
        // background gives 40 + 204 = 244.
        double a = px.a / 255.0;
        int r = static_cast<int>(std::lround(px.r * a + bg.r * 255 * (1 - a)));
        int g = static_cast<int>(std::lround(px.g * a + bg.g * 255 * (1 - a)));
        int b = static_cast<int>(std::lround(px.b * a + bg.b * 255 * (1 - a)));
        colour = Pack(r, g, b);
    });
}

Picture Canvas::Masked(uint32_t key) const {
    return ReadPicture(surface_, width_, height_, true,
                       [key](const Pixel& px, uint32_t& colour, uint8_t& mask) {
                           // Mask bytes count transparency, not opacity: alpha 200 gives mask 55,
                           // and a fully clear pixel gives 255.
                           if (px.a == 0) {
                               colour = key;
                               mask = 255;
                           } else {
                               colour = AvoidKey(Pack(px.r, px.g, px.b), key);
                               mask = static_cast<uint8_t>(255 - px.a);
                           }
                       });
}

Picture Canvas::Keyed(uint32_t key, int threshold) const {
    return ReadPicture(surface_, width_, height_, false, [=](const Pixel& px, uint32_t& colour, uint8_t&) {
        // Alpha below the threshold becomes the key outright; with the default 128, alpha 127 is
        // keyed and 128 keeps its colour, so antialiased edges turn hard.
        colour = px.a < threshold ? key : AvoidKey(Pack(px.r, px.g, px.b), key);
    });
}

void ReleaseDrawingCaches() {
    // Resets cairo's static data and then shuts fontconfig down, so this belongs after the last
    // Canvas is gone.
    cairo_debug_reset_static_data();
    FcFini();
}

Rgb ToRgb(uint32_t c) {
    return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0};
}

uint32_t Mix(uint32_t a, uint32_t b, double t) {
    Rgb x = ToRgb(a), y = ToRgb(b);
    // Each channel is interpolated in 0..1 and rounded back to a byte: mixing 0x000000 toward
    // 0xFFFFFF at t = 0.25 gives 63.75, rounded to 64, so 0x404040.
    auto ch = [t](double u, double v) { return static_cast<int>(std::lround((u + (v - u) * t) * 255)); };
    return Pack(ch(x.r, y.r), ch(x.g, y.g), ch(x.b, y.b));
}

uint32_t Lighten(uint32_t colour, double t) {
    // t = 1 yields pure white; Darken below moves toward black the same way.
    return Mix(colour, 0xFFFFFF, t);
}
uint32_t Darken(uint32_t colour, double t) {
    return Mix(colour, 0x000000, t);
}

void SetColour(cairo_t* cr, uint32_t colour, double alpha) {
    Rgb c = ToRgb(colour);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void AddStop(cairo_pattern_t* pattern, double offset, uint32_t colour) {
    const Rgb c = ToRgb(colour);
    cairo_pattern_add_color_stop_rgb(pattern, offset, c.r, c.g, c.b);
}

}  // namespace assetgen
