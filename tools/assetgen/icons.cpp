/*
 * Draws the game icon, a gold hexagon ring on a blue square, in a 32-unit space scaled to any
 * pixel size. DrawIcon serves both outputs, so they show the same picture: WindowIconBmp renders
 * it at the window icon size and converts cairo's premultiplied pixels to straight alpha for
 * EncodeIconBmp, and WriteIcons writes one PNG per size in kIconSizes into a folder named after
 * the size. WriteIcons stops at the first failure and explains it in error.
 */
#include "icons.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "canvas.h"
#include "engine/window/window_icon.h"

namespace assetgen {

namespace {

constexpr uint32_t kBlue = 0x10204A;
constexpr uint32_t kGold = 0xE8B830;

// A hexagon with a vertex up, in the 32-unit square of the Windows icon (whose ring is 14 units tall and 12
// wide from its centre, the hole half of that).
void Hexagon(cairo_t* cr, double radius) {
    // The half-width keeps the ring's 12:14 ratio: radius 14 gives 12, radius 7 gives 6.
    const double w = radius * 12.0 / 14.0;
    cairo_move_to(cr, 16, 16 - radius);
    cairo_line_to(cr, 16 + w, 16 - radius / 2);
    cairo_line_to(cr, 16 + w, 16 + radius / 2);
    cairo_line_to(cr, 16, 16 + radius);
    cairo_line_to(cr, 16 - w, 16 + radius / 2);
    cairo_line_to(cr, 16 - w, 16 - radius / 2);
    cairo_close_path(cr);
}

void DrawIcon(cairo_t* cr, int size) {
    // Scaling first lets every later coordinate be in 32 units whatever the pixel size.
    cairo_scale(cr, size / 32.0, size / 32.0);
    // The small sizes keep the Windows icons' square, whose corners would blur away when rounded.
    const double corner = size >= 48 ? 4.0 : 0.0;
    cairo_new_sub_path(cr);
    cairo_arc(cr, 32 - corner, corner, corner, -M_PI / 2, 0);
    cairo_arc(cr, 32 - corner, 32 - corner, corner, 0, M_PI / 2);
    cairo_arc(cr, corner, 32 - corner, corner, M_PI / 2, M_PI);
    cairo_arc(cr, corner, corner, corner, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    SetColour(cr, kBlue);
    cairo_fill(cr);
    // With even-odd, the inner hexagon cuts a hole in the outer one, and one fill paints the ring.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Hexagon(cr, 14);
    Hexagon(cr, 7);
    SetColour(cr, kGold);
    cairo_fill(cr);
}

}  // namespace

std::vector<uint8_t> WindowIconBmp() {
    Canvas canvas(kWindowIconSize, kWindowIconSize);
    DrawIcon(canvas.cr(), kWindowIconSize);
    cairo_surface_flush(canvas.surface());
    // cairo's pixels are premultiplied; the window's icon takes them straight.
    platform::IconImage icon;
    icon.width = icon.height = kWindowIconSize;
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    const int stride = cairo_image_surface_get_stride(canvas.surface());
    for (int y = 0; y < kWindowIconSize; ++y)
        for (int x = 0; x < kWindowIconSize; ++x) {
            // ARGB32 pixels are native 32-bit words with alpha in the top byte.
            const uint32_t v = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
            const uint32_t a = v >> 24;
            auto straight = [&](int shift) {
                const uint32_t c = (v >> shift) & 0xFF;
                // Divides out alpha with rounding: a channel of 64 at alpha 128 gives (16320 + 64)
                // / 128 = 128. Alpha 0 yields 0 rather than dividing by zero; the clamp caps the
                // result at 255.
                return a == 0 ? 0u : std::min<uint32_t>(255, (c * 255 + a / 2) / a) << shift;
            };
            // Pixels are pushed row by row from the top.
            icon.pixels.push_back(a << 24 | straight(16) | straight(8) | straight(0));
        }
    return EncodeIconBmp(icon);
}

bool WriteIcons(const std::string& dir, std::string& error) {
    for (int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        std::error_code ec;
        // The error_code form reports failure instead of throwing; a folder that already exists is
        // no error.
        std::filesystem::create_directories(dir + "/" + name, ec);
        if (ec) {
            error = "cannot make " + dir + "/" + name + ": " + ec.message();
            return false;
        }
        Canvas canvas(size, size);
        DrawIcon(canvas.cr(), size);
        cairo_surface_flush(canvas.surface());
        const std::string path = dir + "/" + name + "/glimmerhold.png";
        // Each size goes to dir/NxN/glimmerhold.png; folders made for earlier sizes stay when a
        // later one fails.
        cairo_status_t status = cairo_surface_write_to_png(canvas.surface(), path.c_str());
        if (status != CAIRO_STATUS_SUCCESS) {
            error = "cannot write " + path + ": " + cairo_status_to_string(status);
            return false;
        }
    }
    return true;
}

}  // namespace assetgen
