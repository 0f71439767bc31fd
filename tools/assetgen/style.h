// The one look of the game: palette, fonts and the shapes every picture is made of.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string_view>

#include "toolkit/palette.h"

namespace assetgen {

namespace colour {
using palette::kInk;       // text colour of the game's text views
using palette::kTextBack;  // their background and colour key
constexpr uint32_t kInkDark = 0x4A2600;
constexpr uint32_t kGoldLight = 0xF7E8A8;
constexpr uint32_t kGold = 0xE0BE4C;
constexpr uint32_t kGoldDark = 0x9C7622;
constexpr uint32_t kTealLight = 0x3F8D97;
constexpr uint32_t kTeal = 0x1F5A64;
constexpr uint32_t kTealDark = 0x0F3036;
constexpr uint32_t kNight = 0x0A1C22;
constexpr uint32_t kCream = 0xFFF6D8;
constexpr uint32_t kKey = 0xFF00FF;                  // see-through colour of keyed and masked pictures
constexpr uint32_t kIntroKey = palette::kDeepGreen;  // the intro screen keys this colour out
}  // namespace colour

struct Font {
    const char* family;
    double size;  // pixels
    bool bold = false;
    bool italic = false;
};

namespace font {
constexpr Font kTitle{"P052", 26, true};
constexpr Font kHeading{"P052", 19, true};
constexpr Font kLabel{"P052", 17, true};
constexpr Font kBody{"P052", 15};
constexpr Font kSmall{"P052", 13, false, true};
constexpr Font kButton{"Liberation Sans", 14, true};
constexpr Font kDigits{"P052", 30, true};
}  // namespace font

enum class Align { kLeft, kCenter, kRight };

void SelectFont(cairo_t* cr, const Font& font);
double TextWidth(cairo_t* cr, const Font& font, std::string_view text);
// Draws text with its em box vertically centred on cy.
void DrawText(cairo_t* cr, const Font& font, std::string_view text, double x, double cy, uint32_t colour,
              Align align = Align::kLeft);
// The same with a one-pixel light emboss below, for text on coloured faces.
void DrawEmbossedText(cairo_t* cr, const Font& font, std::string_view text, double x, double cy,
                      uint32_t colour, uint32_t emboss, Align align = Align::kLeft);

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Pointy-top hexagon filling the box; `slant` is the height of each sloping edge.
void HexPath(cairo_t* cr, double x, double y, double w, double h, double slant);
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points);

void VerticalGradient(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom);
void RadialGlow(cairo_t* cr, double cx, double cy, double r, uint32_t colour, double alpha);

// A parchment dialog body of the given size with its title band and border.
void DrawDialogFrame(cairo_t* cr, int w, int h, std::string_view title);
// A recessed area of exactly the text background colour, where the game draws its text.
void DrawTextWell(cairo_t* cr, double x, double y, double w, double h);
// A thin engraved rule across a dialog.
void DrawRule(cairo_t* cr, double x0, double x1, double y);

enum class ButtonState { kNormal, kPressed, kHover };

// A rounded button face of w x h with its label.
void DrawButtonFace(cairo_t* cr, double x, double y, double w, double h, double radius, ButtonState state);
void DrawButton(cairo_t* cr, int w, int h, std::string_view label, ButtonState state);

}  // namespace assetgen
