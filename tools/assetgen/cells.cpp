/*
 * Paints the hexagonal board cells with cairo and packs them into clips. DrawFace paints one face:
 * a bevel ring, a shaded face, and then either a seeded stone speckle or a glare with a colour
 * glyph, plus a rim for the territory looks. MakeCellClip renders that face once, and FlipFrame
 * squeezes it horizontally for each of the kFlipFrames frames. MakeColourButton wraps a smaller
 * face in three button states. AddCellClips registers three levels of rules::kCellPictures flip
 * clips under set01 and kColours buttons under set03. The stone speckle takes a fixed seed, so
 * every run paints the same pixels.
 */
#include "cells.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "canvas.h"
#include "engine/random/random_source.h"
#include "geometry.h"
#include "style.h"

namespace assetgen {

// The order of this table is the colour index that GlyphPath's cases and DrawFace's index % 7 use.
// Index 6 means stone and is not an entry of this table.
const CellColour kCellColours[kColours] = {
    {0xD55E00, "vermilion"}, {0xF0E442, "yellow"}, {0x00805D, "green"},
    {0x56B4E9, "sky"},       {0x0066A8, "blue"},   {0xD684B0, "purple"},
};

namespace {

// Weights the channels with the usual luma factors and treats a sum above 0.55 as light. DrawGlyph
// uses this to choose between a darkened and a lightened glyph, and between a white and a black
// edge.
bool IsLight(uint32_t c) {
    Rgb v = ToRgb(c);
    return 0.299 * v.r + 0.587 * v.g + 0.114 * v.b > 0.55;
}

// Small distinct shapes, one per colour, so that colours never rest on hue alone.
void GlyphPath(cairo_t* cr, int colourIndex, double cx, double cy, double r) {
    // An index outside 0..5 adds no path at all. DrawFace never asks for a glyph on stone (c ==
    // 6).
    switch (colourIndex) {
        case 0:  // triangle
            cairo_move_to(cr, cx, cy - r);
            cairo_line_to(cr, cx + r * 0.95, cy + r * 0.7);
            cairo_line_to(cr, cx - r * 0.95, cy + r * 0.7);
            cairo_close_path(cr);
            break;
        case 1:  // ring
            // The outer arc runs clockwise and the inner one runs the other way, so under the
            // winding fill rule the inner disc cancels and leaves a hole. Each new_sub_path stops
            // cairo from joining the arc to the previous point.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, r * 0.85, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc_negative(cr, cx, cy, r * 0.45, 2 * M_PI, 0);
            break;
        case 2:  // square
            cairo_rectangle(cr, cx - r * 0.72, cy - r * 0.72, r * 1.44, r * 1.44);
            break;
        case 3:  // diamond
            cairo_move_to(cr, cx, cy - r);
            cairo_line_to(cr, cx + r * 0.75, cy);
            cairo_line_to(cr, cx, cy + r);
            cairo_line_to(cr, cx - r * 0.75, cy);
            cairo_close_path(cr);
            break;
        case 4: {  // plus
            // t is half the bar thickness. The two rectangles overlap at the centre, and the
            // winding rule keeps that overlap filled.
            double t = r * 0.32;
            cairo_rectangle(cr, cx - r * 0.9, cy - t, r * 1.8, 2 * t);
            cairo_rectangle(cr, cx - t, cy - r * 0.9, 2 * t, r * 1.8);
            break;
        }
        case 5:  // star
            Star(cr, cx, cy + r * 0.08, r, r * 0.45, 5);
            break;
        default:
            break;
    }
}

void DrawGlyph(cairo_t* cr, int colourIndex, uint32_t base, double cx, double cy, double r) {
    cairo_save(cr);
    // The winding rule is set here because the ring and the plus depend on it; save and restore
    // put back the caller's rule.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The first pass is the same path shifted one pixel down in a faint white or black. The glyph
    // then covers all of it except the lower edge, which gives the engraved look.
    bool light = IsLight(base);
    // Engraved: a light edge below, the glyph itself in a strong contrast tone.
    GlyphPath(cr, colourIndex, cx, cy + 1, r);
    SetColour(cr, light ? 0xFFFFFF : 0x000000, light ? 0.35 : 0.30);
    cairo_fill(cr);
    GlyphPath(cr, colourIndex, cx, cy, r);
    SetColour(cr, light ? Darken(base, 0.62) : Lighten(base, 0.80), 0.92);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Deterministic speckle for the stone: the top 24 bits of a Numerical Recipes generator.
using SpeckleRandom = CongruentialRandomSource<1664525u, 1013904223u, 8, 24>;

void DrawStoneTexture(cairo_t* cr, double w, double h, uint32_t seed) {
    // A fixed seed yields identical dots and cracks, so the generated files do not change between
    // runs.
    SpeckleRandom s(seed);
    // The dot count grows with area, for example 56 × 42 gives 2352 / 14 = 168 dots.
    int dots = static_cast<int>(w * h / 14);
    for (int i = 0; i < dots; ++i) {
        double x = s.Draw(1000) / 1000.0 * w;
        double y = s.Draw(1000) / 1000.0 * h;
        double r = 0.5 + s.Draw(100) / 100.0 * 1.1;
        bool light = s.Draw(2) != 0;
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        SetColour(cr, light ? 0xA0A6B0 : 0x1C1E22, light ? 0.22 : 0.35);
        cairo_fill(cr);
    }
    // Two hairline cracks.
    cairo_set_line_width(cr, std::max(0.8, w / 40));
    SetColour(cr, 0x1A1C20, 0.6);
    for (int k = 0; k < 2; ++k) {
        // The first crack starts at 20% of the height and the second at 55%. Each then steps down
        // 9% of h three times with a random sideways jitter.
        double x = w * (0.25 + 0.5 * s.Draw(100) / 100.0), y = h * (k == 0 ? 0.2 : 0.55);
        cairo_move_to(cr, x, y);
        for (int j = 0; j < 3; ++j) {
            x += w * ((s.Draw(100) / 100.0) - 0.5) * 0.3;
            y += h * 0.09;
            cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
    }
}

// Draws a full-size face of picture index (0..13) into the box (0, 0, w, h).
void DrawFace(cairo_t* cr, double w, double h, double slant, int index) {
    // Indices 0..6 are plain looks and 7..13 are territory looks of the same c. For example, 9 is
    // territory green (c = 2), and 13 is territory stone.
    bool territory = index >= 7;
    int c = index % 7;
    bool stone = c == 6;
    uint32_t base = stone ? kStone : kCellColours[c].base;
    // A territory look lightens the base before any gradient is built: by 0.10 for stone and by
    // 0.30 for colours.
    if (territory) base = stone ? Lighten(base, 0.10) : Lighten(base, 0.30);

    // The bevel is at least 2 px; for example, w = 40 gives 3.4.
    double bevel = std::max(2.0, w * 0.085);
    // Grout outline and bevel ring.
    HexPath(cr, 0, 0, w, h, slant);
    cairo_pattern_t* ring = cairo_pattern_create_linear(0, 0, w, h);
    AddStop(ring, 0.15, Lighten(base, 0.45));
    AddStop(ring, 0.85, Darken(base, 0.45));
    cairo_set_source(cr, ring);
    cairo_fill(cr);
    cairo_pattern_destroy(ring);

    // Face.
    double fx = bevel, fy = bevel * 1.12, fw = w - 2 * bevel, fh = h - 2 * bevel * 1.12;
    // The face is inset by the bevel horizontally and by 1.12 × bevel vertically. The slant is
    // scaled by fw / w so the inner hexagon keeps the outer one's proportion.
    double fslant = slant * fw / w;
    HexPath(cr, fx, fy, fw, fh, fslant);
    cairo_pattern_t* face = cairo_pattern_create_radial(w * 0.38, h * 0.32, 0, w * 0.5, h * 0.5, w * 0.75);
    AddStop(face, 0, Lighten(base, 0.18));
    AddStop(face, 1, Darken(base, 0.12));
    cairo_set_source(cr, face);
    // fill_preserve keeps the face path, so the stone branch can clip to it directly. The other
    // branch drops the path and rebuilds it inside its own save.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(face);
    if (stone) {
        cairo_save(cr);
        cairo_clip(cr);
        // The seed mixes the width and the index, so each level size and each stone look (plain or
        // territory) gets its own speckle.
        DrawStoneTexture(cr, w, h, 0x5EED + static_cast<uint32_t>(w) * 31 + static_cast<uint32_t>(index));
        cairo_restore(cr);
    } else {
        // Clears the preserved path so the glare's clip starts from a fresh hexagon.
        cairo_new_path(cr);
        // Highlight: a soft glare in the upper left.
        cairo_save(cr);
        HexPath(cr, fx, fy, fw, fh, fslant);
        cairo_clip(cr);
        RadialGlow(cr, w * 0.36, h * 0.28, w * 0.34, 0xFFFFFF, territory ? 0.50 : 0.32);
        cairo_restore(cr);
        DrawGlyph(cr, c, base, w / 2, h / 2 + h * 0.02, w * 0.19);
    }
    if (territory) {
        // A bright rim tells a territory apart at a glance.
        HexPath(cr, fx + 0.5, fy + 0.5, fw - 1, fh - 1, fslant);
        // A gold rim on stone and a near-white rim on colours, inset half a pixel so the stroke
        // stays inside the face.
        SetColour(cr, stone ? 0xC9A64A : 0xFFFBEA, stone ? 0.75 : 0.95);
        cairo_set_line_width(cr, std::max(1.6, w / 17));
        cairo_stroke(cr);
    }
    // Grout line along the outer edge, shared with the neighbours.
    HexPath(cr, 0.5, 0.5, w - 1, h - 1, slant - 0.25);
    // The outline sits half a pixel in with a 1-px line, so it lands on whole pixel rows at the
    // edge.
    SetColour(cr, 0x061014, 0.55);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// One frame of the flip: the face turned about its vertical axis.
Picture FlipFrame(cairo_surface_t* face, int w, int h, int slant, int frame, uint32_t base) {
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    // The angle runs from 0 towards π, and |cos| gives the horizontal scale. With 8 frames, frame
    // 2 gives about 0.707 and frame 4 gives about 0, which becomes the sliver. Frames past the
    // midpoint widen again without being mirrored.
    double angle = frame * M_PI / kFlipFrames;
    double s = std::fabs(std::cos(angle));
    if (s < 0.05) {
        // Edge-on: a thin bright sliver.
        double ew = std::max(2.0, w * 0.07);
        // The sliver is a rounded bar centred on x = w/2, trimmed by half the slant at top and
        // bottom.
        RoundedRect(cr, w / 2.0 - ew / 2, slant * 0.5, ew, h - slant, ew / 2);
        VerticalGradient(cr, 0, h, Lighten(base, 0.5), Darken(base, 0.4));
        cairo_fill(cr);
    } else {
        cairo_save(cr);
        // Translate, scale, translate back: this narrows the face about its vertical centre line
        // instead of about x = 0.
        cairo_translate(cr, w / 2.0, 0);
        cairo_scale(cr, s, 1);
        cairo_translate(cr, -w / 2.0, 0);
        cairo_set_source_surface(cr, face, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        // Turning away darkens the face.
        cairo_set_source_rgba(cr, 0, 0, 0, (1 - s) * 0.5);
        // Masking with the face itself darkens only its opaque pixels. For example, s = 0.707
        // gives an alpha of about 0.146, and the clear surroundings stay clear.
        cairo_mask_surface(cr, face, 0, 0);
        cairo_restore(cr);
    }
    return canvas.Masked(colour::kKey);
}

}  // namespace

Picture MakeCellFace(int width, int height, int slant, int index) {
    Canvas canvas(width, height);
    DrawFace(canvas.cr(), width, height, slant, index);
    return canvas.Masked(colour::kKey);
}

ClipImage MakeCellClip(int level, int index) {
    // level must index kLevels; AddCellClips passes 0..2.
    const LevelGeometry& g = kLevels[level];
    const int w = g.cellWidth, h = g.cellHeight;
    Canvas face(w, h);
    DrawFace(face.cr(), w, h, g.Slant(), index);
    // Flushing completes pending drawing before FlipFrame reads this surface as a source.
    cairo_surface_flush(face.surface());
    int c = index % 7;
    uint32_t base = c == 6 ? kStone : kCellColours[c].base;

    ClipImage clip;
    ClipAnimation flip;
    for (int f = 0; f < kFlipFrames; ++f) {
        // Each frame gets its own bitmap, and the index that AddBitmap returns ties the frame to
        // it.
        int b = clip.AddBitmap(FlipFrame(face.surface(), w, h, g.Slant(), f, base), Storage::kRawMask);
        ClipFrame frame;
        frame.bitmap = b;
        frame.colorKey = static_cast<int32_t>(colour::kKey);
        frame.action = kFrameNext;  // the last frame wraps to 0, so a preview loops
        flip.push_back(frame);
    }
    clip.animations.push_back(flip);
    return clip;
}

ClipImage MakeColourButton(int colourIndex) {
    // A fixed 28 × 32 button with slant 8. The face is drawn 2 px smaller and offset by 1, so the
    // pressed shift of one more pixel still fits in the canvas.
    const int w = 28, h = 32, slant = 8;
    ClipImage clip;
    // The loop order (normal, pressed, hover) sets the order of the clip's stills.
    for (ButtonState state : {ButtonState::kNormal, ButtonState::kPressed, ButtonState::kHover}) {
        Canvas canvas(w, h);
        cairo_t* cr = canvas.cr();
        double shift = state == ButtonState::kPressed ? 1 : 0;
        cairo_save(cr);
        cairo_translate(cr, 1 + shift, 1 + shift);
        Canvas face(w - 2, h - 2);
        DrawFace(face.cr(), w - 2, h - 2, slant, colourIndex);
        cairo_set_source_surface(cr, face.surface(), 0, 0);
        cairo_paint(cr);
        if (state == ButtonState::kPressed) {
            cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
            // A 25% black wash through the face's own alpha darkens the pressed look without
            // spilling onto clear pixels.
            cairo_mask_surface(cr, face.surface(), 0, 0);
        }
        if (state == ButtonState::kHover) {
            HexPath(cr, 0.75, 0.75, w - 3.5, h - 3.5, slant);
            SetColour(cr, 0xFFFFFF, 0.95);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        clip.AddStill(canvas.Masked(colour::kKey), Storage::kRawMask, static_cast<int32_t>(colour::kKey));
    }
    return clip;
}

void AddCellClips(GameData& data) {
    for (int level = 0; level < 3; ++level)
        for (int i = 0; i < rules::kCellPictures; ++i) {
            char path[64];
            // Paths count from 001; for example, level 0, picture 0 becomes
            // "clp/set01/subset1/001.clp".
            std::snprintf(path, sizeof path, "clp/set01/subset%d/%03d.clp", level + 1, i + 1);
            data.clips.emplace_back(path, MakeCellClip(level, i));
        }
    for (int i = 0; i < kColours; ++i) {
        char path[32];
        std::snprintf(path, sizeof path, "clp/set03/%03d.clp", i + 1);
        data.clips.emplace_back(path, MakeColourButton(i));
    }
}

}  // namespace assetgen
