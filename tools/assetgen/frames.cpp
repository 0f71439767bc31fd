/*
 * Draws the dialog frames, the game-screen background and the intro picture with cairo and adds
 * them to GameData as single-picture clips. Every dialog goes through DialogFrame, which takes its
 * size from kSizes by index, draws the shared frame and title, lets a lambda add the dialog's own
 * labels and flattens the canvas into an opaque Picture. AddFrameClips builds the twelve pictures
 * in kSizes order, so array position, size index and the number in clp/jp<i>.clp coincide, and a
 * per-index flag chooses JPEG or raw storage. The intro picture is added last under its own name,
 * always raw.
 */
#include "frames.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "canvas.h"
#include "cells.h"
#include "controls.h"
#include "geometry.h"
#include "platform/screen_size.h"
#include "style.h"

namespace assetgen {

namespace {

// The index here is also the clip number. ConfirmFrame takes entry 4 for all three confirmations,
// so entries 5 and 7 must keep the same size as 4.
constexpr FrameSize kSizes[12] = {
    {555, 545},                                         // 0 help
    {405, 470},                                         // 1 options
    {415, 490},                                         // 2 top 10
    {64, 64},                                           // 3 unused
    {405, 255},                                         // 4 clear confirmation
    {405, 255},                                         // 5 exit confirmation
    {445, 340},                                         // 6 game over
    {405, 255},                                         // 7 new-game confirmation
    {64, 64},                                           // 8 unused
    {platform::kScreenWidth, platform::kScreenHeight},  // 9 game screen background
    {420, 420},                                         // 10 game kind
    {345, 400},                                         // 11 players
};

// Draws text, shrinking the font until it fits the width.
void FitText(cairo_t* cr, Font font, const std::string& text, double x, double cy, double maxWidth,
             uint32_t ink, Align align = Align::kLeft) {
    while (font.size > 9 && TextWidth(cr, font, text) > maxWidth) font.size -= 0.5;
    // Each step takes half a point off, so a 16-point font reaches the 9-point floor after 14
    // steps; text still too wide at that size is drawn anyway.
    DrawText(cr, font, text, x, cy, ink, align);
}

// The clip holds exactly one still, with no colour keyed out.
ClipImage SingleFrame(Picture picture, Storage storage) {
    ClipImage clip;
    clip.AddStill(std::move(picture), storage, kFrameKeyNone);  // frames are opaque
    return clip;
}

// Five hexagons 26 pixels apart in colours 0 to 4; scale 1.0 in the middle, 0.8 and 0.6 outward,
// so the outer ones measure 13.2 by 15.
void Ornament(cairo_t* cr, double cx, double cy) {
    for (int i = -2; i <= 2; ++i) {
        int c = (i + 2) % 6;
        double s = i == 0 ? 1.0 : (std::abs(i) == 1 ? 0.8 : 0.6);
        double w = 22 * s, h = 25 * s;
        HexPath(cr, cx + i * 26 - w / 2, cy - h / 2, w, h, h / 4);
        SetColour(cr, kCellColours[c].base);
        cairo_fill_preserve(cr);
        SetColour(cr, colour::kTealDark);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
}

// A dialog's frame of the size given by index, with its title; draw adds what is particular to it.
template <typename Draw>
Picture DialogFrame(int index, const char* title, Draw draw) {
    const FrameSize s = kSizes[index];
    Canvas canvas(s.width, s.height);
    cairo_t* cr = canvas.cr();
    DrawDialogFrame(cr, s.width, s.height, title);
    // Runs after the shared frame, so the dialog's own marks lie on top of it.
    draw(cr, s);
    return canvas.Opaque(colour::kTealDark);
}

Picture HelpFrame() {
    return DialogFrame(0, "How to play", [&](cairo_t* cr, const FrameSize& s) {
        // W is the dialog width, the frame plus 5. For help: W 560, boxWidth 508, boxHeight 380 +
        // 32 = 412, trackX 15 + 508 - 17 = 506, so the text well is 506 - 2 - 15 = 489 wide.
        const int W = s.width + 5;
        const int boxWidth = W - 52;
        const int boxHeight = kScrollTrackHeight + 2 * kScrollArrowHeight;
        const int trackX = kHelpBoxX + boxWidth - kScrollWidth - 1;
        DrawTextWell(cr, kHelpBoxX, kHelpBoxY, trackX - 2 - kHelpBoxX, boxHeight);
        // Groove behind the scroll bar.
        RoundedRect(cr, trackX - 1, kHelpBoxY - 1, kScrollWidth + 2, boxHeight + 2, 4);
        SetColour(cr, colour::kGoldDark);
        cairo_fill(cr);
        // Right-aligned 30 pixels inside the dialog's right edge and 40 above the frame's bottom.
        DrawText(cr, font::kSmall, "Page Up and Page Down turn the pages.", W - 30, s.height - 40,
                 colour::kInk, Align::kRight);
    });
}

Picture OptionsFrame() {
    using namespace colour;
    return DialogFrame(1, "Options", [&](cairo_t* cr, const FrameSize& s) {
        const Font label{"P052", 16, true};
        DrawText(cr, font::kHeading, "Level", 28, 80, kTeal);
        // Level boxes sit at (96, 96), (72, 140), (48, 186); their names follow them.
        const int boxX[3] = {96, 72, 48}, boxY[3] = {96, 140, 186};
        const char* names[3] = {"Novice", "Expert", "Master"};
        for (int i = 0; i < 3; ++i) {
            DrawText(cr, label, names[i], boxX[i] + kCheckBoxSize + 8, boxY[i] + kCheckBoxSize / 2.0, kInk);
            char hint[64];
            // For novice this reads "11 rows, 91 cells", from kLevels, so it follows any change
            // there.
            std::snprintf(hint, sizeof hint, "%d rows, %d cells", kLevels[i].size, kLevels[i].Cells());
            DrawText(cr, font::kSmall, hint, 230, boxY[i] + kCheckBoxSize / 2.0, kInk);
        }
        DrawRule(cr, 24, s.width - 24, 230);
        DrawText(cr, font::kHeading, "Game speed", 28, 258, kTeal);
        DrawText(cr, font::kSmall, "faster", 282, 289, kInk);
        // Check boxes at x 43 (sound 321, music 350, autosave 379), the volume sliders right of them.
        const int rows[3] = {321, 350, 379};
        const char* boxes[3] = {"Sound", "Music", "Autosave"};
        for (int i = 0; i < 3; ++i)
            DrawText(cr, label, boxes[i], 43 + kCheckBoxSize + 7, rows[i] + kCheckBoxSize / 2.0, kInk);
        DrawText(cr, font::kSmall, "volume", 326, 324, kInk);
        DrawText(cr, font::kSmall, "volume", 326, 361, kInk);
    });
}

Picture TopTenFrame() {
    using namespace colour;
    return DialogFrame(2, "Top 10", [&](cairo_t* cr, const FrameSize& s) {
        const Font head{"P052", 15, true, true};
        DrawText(cr, head, "Name", 40, 75, kTeal);
        DrawText(cr, head, "Score", 363, 75, kTeal, Align::kRight);
        // Rows: names at (40, 92 + 35 i) 182 x 26, scores at (225, 92 + 35 i) 138 x 16.
        const double wellX = 16, wellY = 86, wellW = s.width - 32, wellH = 92 + 35 * 9 + 26 + 8 - wellY;
        DrawTextWell(cr, wellX, wellY, wellW, wellH);
        // Nine separators, one 5 pixels above each row from the second on.
        for (int i = 1; i < 10; ++i) {
            SetColour(cr, Darken(kTextBack, 0.12));
            cairo_rectangle(cr, wellX + 4, 92 + 35 * i - 5, wellW - 8, 1);
            cairo_fill(cr);
        }
        const Font rank{"P052", 13, true};
        for (int i = 0; i < 10; ++i) {
            char n[8];
            std::snprintf(n, sizeof n, "%d.", i + 1);
            // Right-aligned at x 36, just left of the names at 40, on each row's centre line.
            DrawText(cr, rank, n, 36, 92 + 35 * i + 11, Darken(kTextBack, 0.35), Align::kRight);
        }
    });
}

Picture ConfirmFrame(const char* title, const char* line1, const char* line2) {
    using namespace colour;
    return DialogFrame(4, title, [&](cairo_t* cr, const FrameSize& s) {
        // Both lines are centred and shrunk to fit 50 pixels less than the frame width, 355 for
        // the 405-wide frames.
        FitText(cr, font::kHeading, line1, s.width / 2.0, 108, s.width - 50, kInk, Align::kCenter);
        FitText(cr, font::kBody, line2, s.width / 2.0, 142, s.width - 50, kInk, Align::kCenter);
    });
}

Picture GameOverFrame() {
    // No title; an ornament centred 36 pixels from the top, and a rule at y 276.
    return DialogFrame(6, "", [&](cairo_t* cr, const FrameSize& s) {
        Ornament(cr, s.width / 2.0, 36);
        DrawRule(cr, 40, s.width - 40, 276);
    });
}

Picture GameKindFrame() {
    using namespace colour;
    return DialogFrame(10, "Pick a game", [&](cairo_t* cr, const FrameSize& s) {
        DrawText(cr, font::kSmall, "Choose the rules of the next game.", s.width / 2.0, 78, kInk,
                 Align::kCenter);
        const char* names[4] = {"Classic", "Fixed islands", "Growing islands", "Changing islands"};
        const char* notes[4] = {"Pick colours, grow your territory, outnumber the other side.",
                                "Stone walls stand on the board from the start.",
                                "The stone spreads further every few moves.",
                                "Some regions change their colour every few moves."};
        for (int i = 0; i < 4; ++i) {
            // Rows 70 apart: the name on y + 9 and the note on y + 31, fitted between x 66 and 18
            // pixels short of the right edge, 336 pixels in a 420-wide frame.
            int y = 100 + 70 * i;  // boxes at x 30, 26 pixels square
            DrawText(cr, font::kLabel, names[i], 66, y + 9, kInk);
            FitText(cr, font::kSmall, notes[i], 66, y + 31, s.width - 66 - 18, kInk);
        }
    });
}

Picture PlayersFrame() {
    using namespace colour;
    return DialogFrame(11, "Players", [&](cairo_t* cr, const FrameSize& s) {
        const Font label{"P052", 16, true};
        DrawText(cr, font::kHeading, "Left player", 30, 108, kTeal);
        DrawText(cr, font::kSmall, "moves first", 140, 109, kInk);
        DrawRule(cr, 24, s.width - 24, 200);
        DrawText(cr, font::kHeading, "Right player", 30, 238, kTeal);
        // The same two labels for each player's row, beside boxes at x 65 and x 200.
        for (int y : {140, 270}) {
            DrawText(cr, label, "Human", 65 + kCheckBoxSize + 7, y + kCheckBoxSize / 2.0, kInk);
            DrawText(cr, label, "Computer", 200 + kCheckBoxSize + 7, y + kCheckBoxSize / 2.0, kInk);
        }
        DrawText(cr, font::kSmall, "The choice applies from the next board.", s.width / 2.0, 322, kInk,
                 Align::kCenter);
    });
}

// Only the shared frame, without title or labels, for the entries 3 and 8.
Picture PlainFrame(int index) {
    FrameSize s = kSizes[index];
    Canvas canvas(s.width, s.height);
    DrawDialogFrame(canvas.cr(), s.width, s.height, "");
    return canvas.Opaque(colour::kTealDark);
}

// A lattice of large faint hexagons.
void HexLattice(cairo_t* cr, int w, int h, double pitch, uint32_t ink, double alpha) {
    // hexH makes a regular hexagon pitch wide; rows overlap by a quarter of hexH. With pitch 46,
    // hexH is about 53.1 and rowPitch about 39.8.
    double hexH = pitch * 2 / std::sqrt(3.0), rowPitch = hexH * 0.75;
    cairo_set_line_width(cr, 1);
    SetColour(cr, ink, alpha);
    // Starting at -1 and running one hexagon past each edge keeps the borders covered.
    for (int row = -1; row * rowPitch < h + hexH; ++row)
        for (int col = -1; col * pitch < w + pitch; ++col) {
            // Odd rows, row -1 among them since -1 % 2 is -1, shift half a pitch so the hexagons
            // nest.
            double x = col * pitch + (row % 2 ? pitch / 2 : 0);
            HexPath(cr, x, row * rowPitch, pitch, hexH, hexH / 4);
        }
    // All hexagons are stroked in one call.
    cairo_stroke(cr);
}

// Paints everything with a radial gradient from inner, at the first circle, to outer at the second.
void PaintRadial(cairo_t* cr, const double (&circles)[6], uint32_t inner, uint32_t outer) {
    // circles holds x, y and radius of the start circle, then of the end circle, in cairo's order.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(circles[0], circles[1], circles[2], circles[3], circles[4], circles[5]);
    AddStop(p, 0, inner);
    AddStop(p, 1, outer);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    // The pattern is released once painted; cr no longer needs it.
    cairo_pattern_destroy(p);
}

Picture Background() {
    using namespace colour;
    constexpr int W = platform::kScreenWidth, H = platform::kScreenHeight;
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    // Layers go from back to front: glow, lattice, well, top bar, edges, plaques.
    PaintRadial(cr, {W / 2, H / 2, 60, W / 2, H / 2, 520}, 0x163F48, 0x051216);
    HexLattice(cr, W, H, 46, 0x6FC3CF, 0.07);
    // A calm well behind the board.
    cairo_pattern_t* well = cairo_pattern_create_radial(W / 2, H / 2, 150, W / 2, H / 2, 300);
    // Alpha 0.55 at radius 150 fades to 0 at 300, darkening the middle without a visible edge.
    cairo_pattern_add_color_stop_rgba(well, 0, 0.02, 0.06, 0.07, 0.55);
    cairo_pattern_add_color_stop_rgba(well, 1, 0.02, 0.06, 0.07, 0);
    cairo_set_source(cr, well);
    cairo_paint(cr);
    cairo_pattern_destroy(well);
    // Top bar: the window's drag strip and its tool buttons.
    VerticalGradient(cr, 0, 44, 0x0B262C, 0x071A1F);
    // The bar is 42 high; a 1.5-pixel gold line at y 42 marks its lower edge.
    cairo_rectangle(cr, 0, 0, W, 42);
    cairo_fill(cr);
    SetColour(cr, kGoldDark);
    cairo_rectangle(cr, 0, 42, W, 1.5);
    cairo_fill(cr);
    SetColour(cr, kGold, 0.5);
    cairo_rectangle(cr, 0, 0, W, 1);
    cairo_fill(cr);
    // Bottom edge.
    SetColour(cr, kGoldDark);
    cairo_rectangle(cr, 0, H - 2, W, 2);
    cairo_fill(cr);
    // Plaques under the two score counters (four digits at x 20 and 675, y 529).
    for (int x : {14, 669}) {
        // 88 by 46 from (14, 524) and (669, 524): 6 pixels left of and 5 above the counters.
        RoundedRect(cr, x, 524, 88, 46, 8);
        SetColour(cr, 0x041014, 0.85);
        cairo_fill_preserve(cr);
        SetColour(cr, kGoldDark);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    return canvas.Opaque(kNight);
}

Picture Intro() {
    using namespace colour;
    const int size = 400;
    Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    PaintRadial(cr, {200, 170, 20, 200, 200, 300}, 0x1E555F, 0x041014);
    HexLattice(cr, size, size, 40, 0x6FC3CF, 0.06);
    // A flower of seven tiles in the game's colours.
    const double cx = 200, cy = 150, w = 56, h = 64, slant = 16;
    const double offsets[7][2] = {{0, 0},
                                  {-w, 0},
                                  {w, 0},
                                  {-w / 2, -(h - slant)},
                                  {w / 2, -(h - slant)},
                                  {-w / 2, h - slant},
                                  {w / 2, h - slant}};
    RadialGlow(cr, cx, cy, 150, 0xFFE9A0, 0.35);
    for (int i = 0; i < 7; ++i) {
        // Petals 1 to 6 take colours 0 to 5; the centre takes index 8.
        int index = i == 0 ? 8 : (i - 1) % 6;  // the centre shows the territory look
        // The face's mask counts transparency, so alpha is 255 minus the mask.
        Picture face = MakeCellFace(static_cast<int>(w), static_cast<int>(h), static_cast<int>(slant), index);
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, face.width, face.height);
        unsigned char* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < face.height; ++y)
            for (int x = 0; x < face.width; ++x) {
                uint32_t c = face.At(x, y);
                int a = 255 - face.mask[static_cast<size_t>(y) * face.width + x];
                // cairo's ARGB32 surfaces need premultiplied colour, so each channel is scaled by
                // alpha: a channel of 200 at alpha 128 becomes 100.
                uint32_t r = ((c >> 16) & 0xFF) * a / 255, g = ((c >> 8) & 0xFF) * a / 255,
                         b = (c & 0xFF) * a / 255;
                *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) =
                    (uint32_t(a) << 24) | (r << 16) | (g << 8) | b;
            }
        // Needed after writing the pixels directly, before cairo reads the surface.
        cairo_surface_mark_dirty(s);
        // Neighbours sit w apart on a row and w / 2 across, h - slant = 48 pixels up or down,
        // since stacked hexagons overlap by the slant.
        cairo_set_source_surface(cr, s, cx + offsets[i][0] - w / 2, cy + offsets[i][1] - h / 2);
        cairo_paint(cr);
        cairo_surface_destroy(s);
    }
    // Title.
    const Font title{"P052", 52, true};
    // The black copy 2 right and 3 down is the shadow under the gold title.
    DrawText(cr, title, "Glimmerhold", 200 + 2, 282 + 3, 0x000000, Align::kCenter);
    DrawText(cr, title, "Glimmerhold", 200, 282, kGold, Align::kCenter);
    DrawText(cr, Font{"P052", 17, false, true}, "a game of colours and territories", 200, 326, kGoldLight,
             Align::kCenter);
    // The calm band where the intro screen writes its version line.
    SetColour(cr, kGoldDark);
    // A gold line, then a 24-pixel band from y 376 to the bottom.
    cairo_rectangle(cr, 0, 374, size, 2);
    cairo_fill(cr);
    SetColour(cr, kTextBack);
    cairo_rectangle(cr, 0, 376, size, 24);
    cairo_fill(cr);
    Picture picture = canvas.Opaque(kNight);
    // The intro screen keys out kIntroKey: keep it off every pixel.
    for (auto& px : picture.pixels)
        if (px == kIntroKey) px ^= 1;
    return picture;
}

}  // namespace

// No range check: index must be 0 to 11.
FrameSize DialogFrameSize(int index) {
    return kSizes[index];
}

void AddFrameClips(GameData& data) {
    Picture pictures[12] = {
        HelpFrame(),
        OptionsFrame(),
        TopTenFrame(),
        PlainFrame(3),
        ConfirmFrame("Clear the table", "Clear this top-10 table?", "Its results cannot be brought back."),
        ConfirmFrame("Exit", "Do you want to quit?", "The game in progress will not be saved."),
        GameOverFrame(),
        ConfirmFrame("New game", "Start a new game?", "The game in progress will be lost."),
        PlainFrame(8),
        Background(),
        GameKindFrame(),
        PlayersFrame(),
    };
    // The background and the larger dialogs go through the JPEG path; small ones stay raw.
    const bool jpeg[12] = {true, true, true, false, false, false, true, false, false, true, true, true};
    // "clp/jp11.clp" is the longest path and fits the 32-byte buffer.
    for (int i = 0; i < 12; ++i) {
        char path[32];
        std::snprintf(path, sizeof path, "clp/jp%d.clp", i);
        data.clips.emplace_back(
            path, SingleFrame(std::move(pictures[i]), jpeg[i] ? Storage::kJpeg : Storage::kRaw));
    }
    // Added after the twelve frames, so it follows them in data.clips.
    data.clips.emplace_back("clp/i1.clp", SingleFrame(Intro(), Storage::kRaw));
}

}  // namespace assetgen
