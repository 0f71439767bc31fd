/*
 * Draws the game's buttons and controls and registers them as clp/but0..32. Every control is a
 * ClipImage of stills, one per look, made by running a painter once per look on a fresh canvas and
 * masking out the key colour. StatesClip does this for normal, pressed and hover; CheckBoxClip
 * does it for six checked/state pairs. The painters build on the shared style helpers
 * (DrawButtonFace, DrawButton, RoundedRect, the colour constants). AddButtonClips fills 33 slots,
 * and each slot's index becomes its file number.
 */
#include "controls.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "canvas.h"
#include "style.h"

namespace assetgen {

namespace {

using Painter = std::function<void(cairo_t*, int w, int h, ButtonState)>;

// One picture per state, each its own animation with a single stopped frame; clear pixels carry the key so
// that pixel-exact hit tests pass through them.
ClipImage StatesClip(int w, int h, const Painter& paint, int states = 3) {
    // This order (normal, pressed, hover) is the animation index the screens use, for example
    // animation 2 for hover. states takes the leading entries and must not exceed 3, the size of
    // kOrder.
    static const ButtonState kOrder[3] = {ButtonState::kNormal, ButtonState::kPressed, ButtonState::kHover};
    ClipImage clip;
    for (int i = 0; i < states; ++i) {
        Canvas canvas(w, h);
        paint(canvas.cr(), w, h, kOrder[i]);
        // Each look is stored with raw-mask storage and the same key colour, so pixels left clear
        // by the painter become see-through.
        clip.AddStill(canvas.Masked(colour::kKey), Storage::kRawMask, static_cast<int32_t>(colour::kKey));
    }
    return clip;
}

ClipImage LabelButton(int w, int h, std::string label) {
    // The label is captured by value, so the painter holds its own copy of the text.
    return StatesClip(w, h,
                      [label](cairo_t* cr, int w, int h, ButtonState s) { DrawButton(cr, w, h, label, s); });
}

// Check-box pictures in the order the control expects: unchecked, checked, pressed unchecked, pressed
// checked, hover unchecked, hover checked.
using BoxPainter = std::function<void(cairo_t*, int w, int h, bool checked, ButtonState)>;

ClipImage CheckBoxClip(int w, int h, const BoxPainter& paint) {
    struct Look {
        bool checked;
        ButtonState state;
    };
    // The index equals checked + 2 × state position; for example, hover checked is 1 + 2 × 2 = 5.
    static const Look kLooks[6] = {{false, ButtonState::kNormal},  {true, ButtonState::kNormal},
                                   {false, ButtonState::kPressed}, {true, ButtonState::kPressed},
                                   {false, ButtonState::kHover},   {true, ButtonState::kHover}};
    ClipImage clip;
    for (const Look& look : kLooks) {
        Canvas canvas(w, h);
        paint(canvas.cr(), w, h, look.checked, look.state);
        clip.AddStill(canvas.Masked(colour::kKey), Storage::kRawMask, static_cast<int32_t>(colour::kKey));
    }
    return clip;
}

void BoxFace(cairo_t* cr, double x, double y, double w, double h, double r, ButtonState s) {
    using namespace colour;
    // The outer rounded rectangle forms the border: gold on hover, dark teal otherwise. The
    // half-pixel inset keeps its edge on whole pixels.
    RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
    SetColour(cr, s == ButtonState::kHover ? kGold : kTealDark);
    cairo_fill(cr);
    // The inner fill is inset 2 px with a radius 1.5 smaller, but never below 1. Its cream
    // gradient turns darker when pressed.
    RoundedRect(cr, x + 2, y + 2, w - 4, h - 4, std::max(1.0, r - 1.5));
    VerticalGradient(cr, y, y + h, s == ButtonState::kPressed ? 0xD9C27A : 0xFFFBEA,
                     s == ButtonState::kPressed ? 0xEEDFAE : 0xEADBA6);
    cairo_fill(cr);
}

void CheckBox(cairo_t* cr, int w, int h, bool checked, ButtonState s) {
    BoxFace(cr, 0, 0, w, h, 4, s);
    if (checked) {
        // The tick is a three-point polyline scaled to the box, stroked at 15% of the width with
        // round caps and joins.
        cairo_move_to(cr, w * 0.22, h * 0.52);
        cairo_line_to(cr, w * 0.43, h * 0.74);
        cairo_line_to(cr, w * 0.80, h * 0.25);
        SetColour(cr, colour::kTeal);
        cairo_set_line_width(cr, w * 0.15);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
}

void RadioBox(cairo_t* cr, int w, int h, bool checked, ButtonState s) {
    using namespace colour;
    // The radius is half the shorter side minus 0.5, so the disc fits its pixels. The second arc,
    // 2 px smaller, leaves a ring for the border.
    double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 0.5;
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    SetColour(cr, s == ButtonState::kHover ? kGold : kTealDark);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r - 2, 0, 2 * M_PI);
    VerticalGradient(cr, 0, h, s == ButtonState::kPressed ? 0xD9C27A : 0xFFFBEA, 0xE6D59C);
    cairo_fill(cr);
    if (checked) {
        double gr = r * 0.52;
        // The gradient's inner circle sits up and to the left of the centre, and the small white
        // spot added afterwards reads as a glare on the lit dot.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx - gr * 0.35, cy - gr * 0.35, 0, cx, cy, gr);
        Rgb a = ToRgb(kTealLight), b = ToRgb(kTealDark);
        cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
        cairo_arc(cr, cx, cy, gr, 0, 2 * M_PI);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_arc(cr, cx - gr * 0.3, cy - gr * 0.35, gr * 0.28, 0, 2 * M_PI);
        SetColour(cr, 0xFFFFFF, 0.7);
        cairo_fill(cr);
    }
}

// A slanted segment: with the slider's gap of -9 neighbours lock into one bar.
void Segment(cairo_t* cr, int w, int h, bool lit, ButtonState s) {
    using namespace colour;
    // Each segment is a parallelogram: the top edge is shifted right by the slant and the bottom
    // edge left by it. With a gap of −9, equal to the slant, the slanted edges of neighbours meet.
    const double slant = 9;
    auto path = [&](double inset) {
        cairo_move_to(cr, slant + inset, inset);
        cairo_line_to(cr, w - inset, inset);
        cairo_line_to(cr, w - slant - inset, h - inset);
        cairo_line_to(cr, inset, h - inset);
        cairo_close_path(cr);
    };
    path(0.5);
    SetColour(cr, s == ButtonState::kHover ? kGold : kTealDark);
    cairo_fill(cr);
    // The inner path, inset 2.2, is filled gold when lit and teal when not, each a shade different
    // when pressed.
    path(2.2);
    if (lit)
        VerticalGradient(cr, 0, h, s == ButtonState::kPressed ? kGold : kGoldLight, kGoldDark);
    else
        VerticalGradient(cr, 0, h, s == ButtonState::kPressed ? kTealDark : kTeal, kTealDark);
    cairo_fill(cr);
}

// Small round tool buttons of the game screen's top row.
using IconPainter = std::function<void(cairo_t*, double cx, double cy, double r, uint32_t ink)>;

ClipImage IconButton(int w, int h, const IconPainter& icon) {
    return StatesClip(w, h, [icon](cairo_t* cr, int w, int h, ButtonState s) {
        // A corner radius of half the shorter side minus 1 makes the face round, or pill-shaped
        // when w ≠ h.
        DrawButtonFace(cr, 0, 0, w, h, std::min(w, h) / 2.0 - 1, s);
        double shift = s == ButtonState::kPressed ? 1 : 0;
        // Pressed moves the icon one pixel down and right along with the face; hover inks it
        // white.
        icon(cr, w / 2.0 + shift, h / 2.0 + shift, std::min(w, h) / 2.0,
             s == ButtonState::kHover ? 0xFFFFFF : colour::kCream);
    });
}

void ArrowIcon(cairo_t* cr, double cx, double cy, double r, uint32_t ink, bool up) {
    double d = up ? -1 : 1;
    cairo_move_to(cr, cx - r * 0.5, cy - d * r * 0.22);
    cairo_line_to(cr, cx + r * 0.5, cy - d * r * 0.22);
    cairo_line_to(cr, cx, cy + d * r * 0.35);
    cairo_close_path(cr);
    SetColour(cr, ink);
    cairo_fill(cr);
}

ClipImage ScrollArrow(bool up) {
    return StatesClip(kScrollWidth, kScrollArrowHeight, [up](cairo_t* cr, int w, int h, ButtonState s) {
        DrawButtonFace(cr, 0, 0, w, h, 3, s);
        // The icon size w / 1.6 drives ArrowIcon's proportions, and the down arrow is nudged half
        // a pixel lower.
        ArrowIcon(cr, w / 2.0, h / 2.0 + (up ? 0 : 0.5), w / 1.6,
                  s == ButtonState::kHover ? 0xFFFFFF : colour::kCream, up);
    });
}

ClipImage ScrollThumb() {
    return StatesClip(kScrollWidth, 44, [](cairo_t* cr, int w, int h, ButtonState s) {
        DrawButtonFace(cr, 0, 0, w, h, 4, s);
        // Three 1-px grip lines, 4 px apart, centred on the thumb.
        for (int i = -1; i <= 1; ++i) {
            SetColour(cr, colour::kGoldLight, 0.85);
            cairo_rectangle(cr, 4, h / 2.0 + i * 4 - 0.5, w - 8, 1);
            cairo_fill(cr);
        }
    });
}

ClipImage ScrollTrack() {
    // The track is a single still with no hover or pressed looks.
    Canvas canvas(kScrollWidth, kScrollTrackHeight);
    cairo_t* cr = canvas.cr();
    RoundedRect(cr, 0.5, 0.5, kScrollWidth - 1, kScrollTrackHeight - 1, 4);
    SetColour(cr, colour::kGoldDark);
    cairo_fill(cr);
    RoundedRect(cr, 2, 2, kScrollWidth - 4, kScrollTrackHeight - 4, 3);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, kScrollWidth, 0);
    Rgb a = ToRgb(0xC9A947), b = ToRgb(0xE9D57E);
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    ClipImage clip;
    clip.AddStill(canvas.Masked(colour::kKey), Storage::kRawMask, static_cast<int32_t>(colour::kKey));
    return clip;
}

ClipImage NameField() {
    return StatesClip(kNameFieldWidth, kNameFieldHeight, [](cairo_t* cr, int w, int h, ButtonState s) {
        using namespace colour;
        RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
        SetColour(cr, s == ButtonState::kHover ? kGold : kTealDark);
        cairo_fill(cr);
        RoundedRect(cr, 2.5, 2.5, w - 5, h - 5, 4.5);
        SetColour(cr, kGoldDark);
        cairo_fill(cr);
        // The text area (x 7 to w - 15, y 10 to h - 7) is exactly the text background colour.
        cairo_rectangle(cr, 4, 5, w - 8, h - 9);
        SetColour(cr, kTextBack);
        cairo_fill(cr);
        // Pressed adds a faint shadow strip along the top of the text area.
        if (s == ButtonState::kPressed) {
            SetColour(cr, kInk, 0.35);
            cairo_rectangle(cr, 4, 5, w - 8, 1.5);
            cairo_fill(cr);
        }
    });
}

// The publisher's wordmark: a small hexagon cluster and the game's name.
ClipImage Wordmark() {
    return StatesClip(176, 34, [](cairo_t* cr, int w, int h, ButtonState s) {
        using namespace colour;
        (void)w;
        // The pressed shift moves the three hexes and both text passes together.
        double shift = s == ButtonState::kPressed ? 1 : 0;
        const uint32_t hexes[3] = {0xD55E00, 0x56B4E9, 0xF0E442};
        const double pos[3][2] = {{4, 2}, {17, 2}, {10.5, 13.5}};
        for (int i = 0; i < 3; ++i) {
            HexPath(cr, pos[i][0] + shift, pos[i][1] + shift, 13, 15, 3.8);
            SetColour(cr, s == ButtonState::kHover ? Lighten(hexes[i], 0.3) : hexes[i]);
            cairo_fill_preserve(cr);
            SetColour(cr, kTealDark);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
        Font f{"P052", 22, true, false};
        // The text is drawn twice: a black pass offset by (1, 1.5) under the gold one acts as a
        // drop shadow.
        DrawText(cr, f, "Glimmerhold", 36 + shift + 1, h / 2.0 + shift + 1.5, 0x000000);
        DrawText(cr, f, "Glimmerhold", 36 + shift, h / 2.0 + shift,
                 s == ButtonState::kHover ? kGoldLight : kGold);
    });
}

// A link drawn as text with an underline that appears on hover.
ClipImage TextLink(int w, int h, std::string label) {
    return StatesClip(w, h, [label](cairo_t* cr, int w, int h, ButtonState s) {
        using namespace colour;
        RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2.0 - 1);
        SetColour(cr, kTealDark, s == ButtonState::kPressed ? 0.95 : 0.75);
        cairo_fill_preserve(cr);
        SetColour(cr, s == ButtonState::kHover ? kGold : kGoldDark);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        DrawText(cr, font::kButton, label, w / 2.0, h / 2.0, s == ButtonState::kHover ? kGoldLight : kGold,
                 Align::kCenter);
    });
}

}  // namespace

void AddButtonClips(GameData& data) {
    using namespace colour;
    const int bw = kDialogButtonWidth, bh = kDialogButtonHeight;
    // Each slot's index becomes the number in its path, so the numbers the screens and compose.cpp
    // use depend on this order.
    ClipImage clips[33];
    clips[0] = LabelButton(116, 28, "New game");
    clips[1] = LabelButton(71, 28, "Top 10");
    clips[2] = Wordmark();
    clips[3] = IconButton(24, 24, [](cairo_t* cr, double cx, double cy, double, uint32_t ink) {
        DrawText(cr, Font{"Liberation Sans", 16, true}, "?", cx, cy, ink, Align::kCenter);
    });
    clips[4] = IconButton(26, 24, [](cairo_t* cr, double cx, double cy, double, uint32_t ink) {
        SetColour(cr, ink);
        cairo_set_line_width(cr, 2.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, cx - 4.5, cy - 4.5);
        cairo_line_to(cr, cx + 4.5, cy + 4.5);
        cairo_move_to(cr, cx + 4.5, cy - 4.5);
        cairo_line_to(cr, cx - 4.5, cy + 4.5);
        cairo_stroke(cr);
    });
    // Slots 5, 10 and 11 are label buttons with an empty label.
    clips[5] = LabelButton(60, 24, "");
    clips[6] = LabelButton(63, 28, "Demo");
    clips[7] = CheckBoxClip(kCheckBoxSize, kCheckBoxSize, CheckBox);
    clips[8] = ScrollArrow(true);
    clips[9] = ScrollArrow(false);
    clips[10] = LabelButton(60, 24, "");
    clips[11] = LabelButton(60, 24, "");
    clips[12] = LabelButton(bw, bh, "OK");
    clips[13] = LabelButton(bw, bh, "Cancel");
    clips[14] = LabelButton(bw, bh, "Clear");
    clips[15] = ScrollThumb();
    // The star ignores the ink parameter and is always filled gold, hovered or not.
    clips[16] = IconButton(32, 24, [](cairo_t* cr, double cx, double cy, double, uint32_t) {
        Star(cr, cx, cy + 0.5, 8.5, 3.8, 5);
        SetColour(cr, colour::kGold);
        cairo_fill(cr);
    });
    clips[17] = IconButton(26, 24, [](cairo_t* cr, double cx, double cy, double, uint32_t ink) {
        SetColour(cr, ink);
        cairo_set_line_width(cr, 1.8);
        cairo_rectangle(cr, cx - 6, cy - 5, 12, 10);
        cairo_stroke(cr);
        cairo_rectangle(cr, cx - 6, cy - 5, 12, 3);
        cairo_fill(cr);
    });
    clips[18] = LabelButton(bw, bh, "Submit");
    clips[19] = ScrollTrack();
    clips[20] = TextLink(130, 24, "Visit our website");
    clips[21] = LabelButton(91, 28, "Options");
    clips[22] = LabelButton(bw, bh, "OK");
    // A small pill button with a horizontal bar, drawn directly with StatesClip rather than
    // IconButton because its face is not round.
    clips[23] = StatesClip(26, 14, [](cairo_t* cr, int w, int h, ButtonState s) {
        DrawButtonFace(cr, 0, 0, w, h, h / 2.0 - 1, s);
        double shift = s == ButtonState::kPressed ? 1 : 0;
        SetColour(cr, s == ButtonState::kHover ? 0xFFFFFF : colour::kCream);
        cairo_rectangle(cr, w / 2.0 - 5 + shift, h / 2.0 + 0.5 + shift, 10, 2.2);
        cairo_fill(cr);
    });
    // Two controls share RadioBox: slot 24 at the check-box size and slot 31 at 26 × 26.
    clips[24] = CheckBoxClip(kCheckBoxSize, kCheckBoxSize, RadioBox);
    // Slider segments reuse the six-look check-box layout, with checked meaning lit.
    clips[25] = CheckBoxClip(26, 18, Segment);
    clips[26] = LabelButton(116, 28, "Pick game");
    clips[27] = LabelButton(bw, bh, "Yes");
    clips[28] = LabelButton(bw, bh, "No");
    clips[29] = LabelButton(bw, bh, "OK");
    clips[30] = NameField();
    clips[31] = CheckBoxClip(26, 26, RadioBox);
    clips[32] = LabelButton(110, bh, "Players...");
    // For example, clips[12] becomes "clp/but12.clp". Each clip is moved into data, so the array
    // slots are left moved-from.
    for (int i = 0; i < 33; ++i) {
        char path[32];
        std::snprintf(path, sizeof path, "clp/but%d.clp", i);
        data.clips.emplace_back(path, std::move(clips[i]));
    }
}

}  // namespace assetgen
