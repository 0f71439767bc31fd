/*
 * Renders the text captions, indicator plaques, banners, the turn marker and the rolling digit
 * wheels, and registers each one as a clip in GameData. Every picture is drawn on a fresh Canvas,
 * converted with Masked against colour::kKey and stored in a ClipImage through AddBitmap with
 * raw-mask storage. The returned bitmap index goes into a ClipFrame that carries the same key.
 * AddCaptionClips is the entry point and fixes each clip's path and the order of its frames.
 */
#include "captions.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "canvas.h"
#include "style.h"

namespace assetgen {

namespace {

ClipFrame StillFrame(int bitmap) {
    ClipFrame f;
    f.bitmap = bitmap;
    f.colorKey = static_cast<int32_t>(colour::kKey);
    f.action = kFrameStop;  // indicators and captions show the frame they are set to and never advance
    return f;
}

// A clip with one animation of still frames (so its frames are the clip's own).
ClipImage StillFrames(std::vector<Picture> pictures) {
    ClipImage clip;
    ClipAnimation animation;
    // Picture order becomes frame order, and each frame refers to the bitmap index that AddBitmap
    // returns.
    for (auto& p : pictures) animation.push_back(StillFrame(clip.AddBitmap(std::move(p), Storage::kRawMask)));
    clip.animations.push_back(animation);
    return clip;
}

Picture TextCaption(int w, int h, const std::string& text, const Font& font, uint32_t ink, uint32_t shadow) {
    Canvas canvas(w, h);
    // The shadow is drawn first, one pixel right and down, so the ink drawn at the centre lands on
    // top of it.
    DrawText(canvas.cr(), font, text, w / 2.0 + 1, h / 2.0 + 1, shadow, Align::kCenter);
    DrawText(canvas.cr(), font, text, w / 2.0, h / 2.0, ink, Align::kCenter);
    return canvas.Masked(colour::kKey);
}

// A dark plaque with gold text, for the game screen's indicators.
Picture Plaque(int w, int h, const std::string& text, int pips) {
    using namespace colour;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    // The half-pixel inset keeps the stroke inside the canvas, and a radius of h/2 - 1 makes the
    // ends nearly semicircular.
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2.0 - 1);
    VerticalGradient(cr, 0, h, 0x173F47, kTealDark);
    // The path is kept after filling so the gold outline is stroked along the same shape.
    cairo_fill_preserve(cr);
    SetColour(cr, kGoldDark);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    double textX = 12;
    for (int i = 0; i < pips; ++i) {
        HexPath(cr, 10 + i * 9, h / 2.0 - 5, 8, 10, 2.5);
        SetColour(cr, kGold);
        cairo_fill(cr);
        // Text starts 5 pixels past the last pip: with 2 pips it starts at 10 + 18 + 5 = 33, and
        // with none it stays at 12.
        textX = 10 + (i + 1) * 9 + 5;
    }
    DrawText(cr, font::kButton, text, textX, h / 2.0, kGoldLight);
    return canvas.Masked(kKey);
}

// The demonstration banner: the same plaque look, larger.
Picture Banner(int w, int h, const std::string& text) {
    using namespace colour;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 8);
    VerticalGradient(cr, 0, h, kTealLight, kTealDark);
    cairo_fill_preserve(cr);
    SetColour(cr, kGold);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    DrawEmbossedText(cr, Font{"P052", 17, true}, text, w / 2.0, h / 2.0, kGoldLight, 0x000000,
                     Align::kCenter);
    return canvas.Masked(kKey);
}

void DrawDigit(cairo_t* cr, const Font& font, int digit, double cx, double cy, uint32_t ink) {
    // Wraps any integer into 0..9, so -2 draws as 8 and 11 as 1; the rolling wheel relies on this
    // for positions below zero.
    char s[2] = {static_cast<char>('0' + (digit % 10 + 10) % 10), 0};
    DrawText(cr, font, s, cx, cy, ink, Align::kCenter);
}

// Animation d opens on d at rest (a value set without rolling shows at once); from frame 1 it rolls up
// through the four digits before d and rests on d again, half a digit per frame.
ClipImage DigitClip(int w, int h, double wheelWidth, const Font& font, bool roundWheel) {
    using namespace colour;
    ClipImage clip;
    for (int d = 0; d < 10; ++d) {
        ClipAnimation animation;
        for (int f = 0; f < kRollFrames; ++f) {
            // Position is measured in digits: for d = 2, frame 0 sits at -2 (shown as 8), and
            // frame 1 sits at -1.5, halfway between 8 and 9.
            double pos = d - 4 + f * 0.5;
            int lower = static_cast<int>(std::floor(pos));
            double frac = pos - lower;
            Canvas canvas(w, h);
            cairo_t* cr = canvas.cr();
            double x0 = (w - wheelWidth) / 2;
            if (roundWheel)
                RoundedRect(cr, x0 + 0.5, 0.5, wheelWidth - 1, h - 1, 6);
            else
                cairo_rectangle(cr, x0 + 0.5, 0.5, wheelWidth - 1, h - 1);
            // The wheel face is darker at the top and bottom than in the middle.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
            cairo_pattern_add_color_stop_rgb(p, 0, 0.02, 0.07, 0.08);
            cairo_pattern_add_color_stop_rgb(p, 0.5, 0.10, 0.25, 0.28);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.02, 0.07, 0.08);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            SetColour(cr, kGoldDark);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            cairo_save(cr);
            // Clipping to the wheel's inside cuts off digits as they slide past its edges; the
            // restore drops the clip again.
            cairo_rectangle(cr, x0 + 1, 1, wheelWidth - 2, h - 2);
            cairo_clip(cr);
            // The lower digit moves up by frac of the height while the next one rises from below,
            // so at frac 0.5 each is half visible.
            DrawDigit(cr, font, lower, w / 2.0, h / 2.0 - frac * h, kGoldLight);
            DrawDigit(cr, font, lower + 1, w / 2.0, h / 2.0 + (1 - frac) * h, kGoldLight);
            cairo_restore(cr);
            int b = clip.AddBitmap(canvas.Masked(kKey), Storage::kRawMask);
            ClipFrame frame;
            frame.bitmap = b;
            frame.colorKey = static_cast<int32_t>(kKey);
            // Only the last rendered frame stops.
            frame.action = f + 1 < kRollFrames ? kFrameNext : kFrameStop;
            animation.push_back(frame);
        }
        // Copying the last frame to the front, action included, makes frame 0 a stopping frame on
        // the same bitmap without adding a picture.
        animation.insert(animation.begin(), animation.back());
        clip.animations.push_back(animation);
    }
    return clip;
}

// The turn marker: a gold gem whose glow breathes.
ClipImage TurnMarker() {
    using namespace colour;
    const int size = 36, frames = 8;
    ClipImage clip;
    ClipAnimation animation;
    for (int f = 0; f < frames; ++f) {
        // pulse falls from 1 at frame 0 to 0 at frame 4 and rises back, so the glow's alpha swings
        // between 0.8 and 0.35.
        double pulse = 0.5 + 0.5 * std::cos(f * 2 * M_PI / frames);
        Canvas canvas(size, size);
        cairo_t* cr = canvas.cr();
        double c = size / 2.0;
        RadialGlow(cr, c, c, c, 0xFFE98A, 0.35 + 0.45 * pulse);
        HexPath(cr, c - 9, c - 10.5, 18, 21, 5);
        cairo_pattern_t* p = cairo_pattern_create_radial(c - 3, c - 4, 1, c, c, 12);
        // The gem's highlight is lightened more as the pulse rises.
        Rgb a = ToRgb(Lighten(kGoldLight, 0.4 * pulse)), b = ToRgb(kGoldDark);
        cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetColour(cr, 0x5A3C00);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        int bmp = clip.AddBitmap(canvas.Masked(kKey), Storage::kRawMask);
        ClipFrame frame;
        frame.bitmap = bmp;
        frame.colorKey = static_cast<int32_t>(kKey);
        // Every frame is set to advance; none stops.
        frame.action = kFrameNext;
        animation.push_back(frame);
    }
    clip.animations.push_back(animation);
    return clip;
}

}  // namespace

void AddCaptionClips(GameData& data) {
    using namespace colour;
    const Font caption{"P052", 19, true};
    const Font big{"P052", 30, true};
    data.clips.emplace_back(
        "clp/bg0.clp",
        StillFrames({TextCaption(260, 26, "Please enter your name:", caption, kInk, kGoldLight)}));
    data.clips.emplace_back(
        "clp/bg1.clp", StillFrames({TextCaption(320, 40, "Game over", big, kTeal, kGoldLight),
                                    TextCaption(320, 40, "You made the top 10!", big, kTeal, kGoldLight)}));
    data.clips.emplace_back("clp/bg2.clp", StillFrames({Banner(170, 30, "Press any key")}));
    data.clips.emplace_back("clp/bg3.clp", StillFrames({Banner(170, 30, "Demonstration")}));
    // The pip count rises with the level, from 1 to 3.
    data.clips.emplace_back("clp/bg4.clp",
                            StillFrames({Plaque(116, 26, "Novice", 1), Plaque(116, 26, "Expert", 2),
                                         Plaque(116, 26, "Master", 3)}));
    data.clips.emplace_back(
        "clp/bg5.clp",
        StillFrames({Plaque(140, 24, "Classic", 0), Plaque(140, 24, "Fixed islands", 0),
                     Plaque(140, 24, "Growing islands", 0), Plaque(140, 24, "Changing islands", 0)}));
    data.clips.emplace_back("clp/set02/001.clp", TurnMarker());
    // Board digits use a 16-pixel square wheel centred in the frame; the score digits below use a
    // rounded wheel as wide as the frame.
    data.clips.emplace_back("clp/set02/002.clp", DigitClip(kBoardDigitWidth, kBoardDigitHeight, 16,
                                                           Font{"P052", 25, true}, false));
    data.clips.emplace_back("clp/num.clp", DigitClip(kScoreDigitWidth, kScoreDigitHeight, kScoreDigitWidth,
                                                     Font{"P052", 38, true}, true));
}

}  // namespace assetgen
