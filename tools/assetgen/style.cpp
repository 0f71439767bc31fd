/*
 * Cairo drawing helpers that give every generated picture the game's one look: text placement,
 * path shapes, gradient sources and the composed dialog, text-well, rule and button artwork. Path
 * helpers such as RoundedRect, HexPath and Star only add a sub-path, and VerticalGradient only
 * sets the source, so callers pair them with a fill or stroke themselves. The Draw functions chain
 * these primitives in back-to-front order, so each later layer covers part of an earlier one.
 */
#include "style.h"

#include <cmath>
#include <string>

#include "canvas.h"

namespace assetgen {

void SelectFont(cairo_t* cr, const Font& font) {
    cairo_select_font_face(cr, font.family, font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font.size);
}

double TextWidth(cairo_t* cr, const Font& font, std::string_view text) {
    SelectFont(cr, font);
    std::string s(text);
    // Only x_advance is used, so trailing spaces count towards the width and ink overhang does
    // not.
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    return e.x_advance;
}

void DrawText(cairo_t* cr, const Font& font, std::string_view text, double x, double cy, uint32_t colour,
              Align align) {
    SelectFont(cr, font);
    std::string s(text);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double left = x;
    if (align == Align::kCenter) left = x - e.x_advance / 2;
    if (align == Align::kRight) left = x - e.x_advance;
    // Centre the capital height rather than the em box: labels then sit optically in the middle.
    cairo_text_extents_t cap;
    // y_bearing of "H" is negative, the cap top's height above the baseline, so the baseline lands
    // half a cap height below cy: a y_bearing of -12 gives baseline = cy + 6.
    cairo_text_extents(cr, "H", &cap);
    double baseline = cy - cap.y_bearing / 2;
    SetColour(cr, colour);
    // Snaps the text origin to whole pixels, so glyphs start on the pixel grid rather than between
    // pixels.
    cairo_move_to(cr, std::round(left), std::round(baseline));
    cairo_show_text(cr, s.c_str());
    (void)fe;
}

void DrawEmbossedText(cairo_t* cr, const Font& font, std::string_view text, double x, double cy,
                      uint32_t colour, uint32_t emboss, Align align) {
    // The emboss copy goes first and one pixel lower, so the main text drawn over it leaves only
    // its lower edge showing.
    DrawText(cr, font, text, x, cy + 1, emboss, align);
    DrawText(cr, font, text, x, cy, colour, align);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Starting a new sub-path stops cairo_arc joining the first arc to any earlier current point;
    // the straight sides come from cairo_arc's line to each next arc's start.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void HexPath(cairo_t* cr, double x, double y, double w, double h, double slant) {
    cairo_new_sub_path(cr);
    // Vertices run clockwise from the top centre; slant is the vertical drop from the centre point
    // to each side edge.
    cairo_move_to(cr, x + w / 2, y);
    cairo_line_to(cr, x + w, y + slant);
    cairo_line_to(cr, x + w, y + h - slant);
    cairo_line_to(cr, x + w / 2, y + h);
    cairo_line_to(cr, x, y + h - slant);
    cairo_line_to(cr, x, y + slant);
    cairo_close_path(cr);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? outer : inner;
        // Vertices alternate outer and inner radii at steps of pi/points, starting straight up;
        // with 5 points the step is 36 degrees, giving outer tips at -90, -18, 54 degrees and so
        // on.
        double a = -M_PI / 2 + i * M_PI / points;
        double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

void VerticalGradient(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    Rgb a = ToRgb(top), b = ToRgb(bottom);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
    cairo_set_source(cr, p);
    // Cairo keeps its own reference once the source is set, so destroying the pattern here does
    // not clear the source; the caller's next fill uses it.
    cairo_pattern_destroy(p);
}

void RadialGlow(cairo_t* cr, double cx, double cy, double r, uint32_t colour, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    Rgb c = ToRgb(colour);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    // Alpha falls from the given value at the centre to zero at radius r; unlike VerticalGradient
    // this fills the circle itself.
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

namespace {

void CornerHex(cairo_t* cr, double cx, double cy) {
    // A 12 by 14 hexagon centred on (cx, cy) with 3.5-pixel sloping edges.
    HexPath(cr, cx - 6, cy - 7, 12, 14, 3.5);
    SetColour(cr, colour::kGold);
    cairo_fill_preserve(cr);
    SetColour(cr, colour::kTealDark);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

}  // namespace

void DrawDialogFrame(cairo_t* cr, int w, int h, std::string_view title) {
    using namespace colour;
    // Border: dark teal with a gold inlay.
    SetColour(cr, kTealDark);
    // Filling the whole surface dark first and the gradient 2 pixels inside leaves a 2-pixel dark
    // edge round the frame.
    cairo_paint(cr);
    VerticalGradient(cr, 0, h, kTeal, kTealDark);
    cairo_rectangle(cr, 2, 2, w - 4, h - 4);
    cairo_fill(cr);
    // Parchment body.
    const double inset = 9;
    VerticalGradient(cr, inset, h - inset, 0xF2E08F, 0xE3C65A);
    cairo_rectangle(cr, inset, inset, w - 2 * inset, h - 2 * inset);
    cairo_fill(cr);
    SetColour(cr, kGoldDark);
    cairo_set_line_width(cr, 2);
    // The 2-pixel line is centred 3 pixels outside the parchment, so it sits on the teal border
    // without covering the body.
    cairo_rectangle(cr, inset - 3, inset - 3, w - 2 * inset + 6, h - 2 * inset + 6);
    cairo_stroke(cr);
    SetColour(cr, kGoldLight, 0.8);
    cairo_set_line_width(cr, 1);
    // The .5 offset with a 1-pixel width puts the inner line exactly on one row and column of
    // pixels.
    cairo_rectangle(cr, inset + 3.5, inset + 3.5, w - 2 * inset - 7, h - 2 * inset - 7);
    cairo_stroke(cr);
    // Title band.
    if (!title.empty()) {
        // With inset 9 the band spans y 17 to 57 and the title is centred on y 37.
        const double bandY = inset + 8, bandH = 40;
        RoundedRect(cr, inset + 14, bandY, w - 2 * inset - 28, bandH, 8);
        VerticalGradient(cr, bandY, bandY + bandH, kTealLight, kTeal);
        cairo_fill_preserve(cr);
        SetColour(cr, kGoldDark);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        DrawEmbossedText(cr, font::kTitle, title, w / 2.0, bandY + bandH / 2, kGoldLight, kTealDark,
                         Align::kCenter);
    }
    // Drawn last, the four hexes sit over the corners of the parchment and both gold lines.
    CornerHex(cr, inset, inset);
    CornerHex(cr, w - inset, inset);
    CornerHex(cr, inset, h - inset);
    CornerHex(cr, w - inset, h - inset);
}

void DrawTextWell(cairo_t* cr, double x, double y, double w, double h) {
    using namespace colour;
    SetColour(cr, kGoldDark);
    cairo_rectangle(cr, x - 3, y - 3, w + 6, h + 6);
    cairo_fill(cr);
    SetColour(cr, kGoldLight);
    // This light layer is inset by 1 on the top and left but reaches the dark layer's right and
    // bottom edges, leaving dark gold only above and left: the shadow that makes the well look
    // recessed.
    cairo_rectangle(cr, x - 1, y - 1, w + 4, h + 4);
    cairo_fill(cr);
    SetColour(cr, kTextBack);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void DrawRule(cairo_t* cr, double x0, double x1, double y) {
    SetColour(cr, colour::kGoldDark);
    // A dark row over a light row below it reads as a groove cut into the parchment.
    cairo_rectangle(cr, x0, y, x1 - x0, 1);
    cairo_fill(cr);
    SetColour(cr, colour::kGoldLight);
    cairo_rectangle(cr, x0, y + 1, x1 - x0, 1);
    cairo_fill(cr);
}

void DrawButtonFace(cairo_t* cr, double x, double y, double w, double h, double radius, ButtonState state) {
    using namespace colour;
    uint32_t top = kTealLight, bottom = kTeal, rim = kGoldDark;
    if (state == ButtonState::kHover) {
        top = Lighten(kTealLight, 0.18);
        bottom = Lighten(kTeal, 0.12);
        rim = kGold;
    } else if (state == ButtonState::kPressed) {
        top = kTealDark;
        bottom = kTeal;
    }
    // The near-black underlay one pixel larger than the face shows as an outline round the rim.
    RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius);
    SetColour(cr, 0x06161A);
    cairo_fill(cr);
    RoundedRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, radius - 1);
    // The gradient spans the full button height even though the face is inset by 1.5 pixels.
    VerticalGradient(cr, y, y + h, top, bottom);
    cairo_fill_preserve(cr);
    SetColour(cr, rim);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (state != ButtonState::kPressed) {
        // Glossy upper half.
        RoundedRect(cr, x + 4, y + 3, w - 8, h / 2 - 3, std::max(1.0, radius - 3));
        SetColour(cr, 0xFFFFFF, state == ButtonState::kHover ? 0.20 : 0.13);
        cairo_fill(cr);
    }
}

void DrawButton(cairo_t* cr, int w, int h, std::string_view label, ButtonState state) {
    // A pressed button's label moves one pixel right and down, matching its darker face.
    double shift = state == ButtonState::kPressed ? 1 : 0;
    // The radius is capped at 9, and at h/2 - 1 for short buttons: h = 16 gives 7.
    DrawButtonFace(cr, 0, 0, w, h, std::min(9.0, h / 2.0 - 1), state);
    uint32_t text = state == ButtonState::kHover ? 0xFFFFFF : colour::kCream;
    DrawEmbossedText(cr, font::kButton, label, w / 2.0 + shift, h / 2.0 + shift, text, colour::kTealDark,
                     Align::kCenter);
}

}  // namespace assetgen
