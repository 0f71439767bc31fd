/*
 * Renders previews of the generated data the way the game would composite it. ToSurface turns a
 * Picture into premultiplied ARGB32, taking transparency from the mask or from a colour key.
 * FrameSurface picks one frame of a clip. Scene is a light-grey canvas onto which Put draws clips
 * found by path, skipping any path it cannot find. GameScreen, Dialog and IntroScreen place clips
 * at fixed coordinates, and ComposeViews collects the named results for the contact sheet.
 */
#include "compose.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "cells.h"
#include "geometry.h"
#include "platform/screen_size.h"

namespace assetgen {

SurfacePtr ToSurface(const Picture& p, int32_t key) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    // Writing pixels directly needs a flush first and mark_dirty afterwards, so cairo neither
    // overwrites the data nor keeps stale caches of it.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    // Rows are addressed through the stride, because cairo may pad each row beyond width × 4
    // bytes.
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            uint32_t c = p.At(x, y);
            // A mask byte of 0 means opaque and 255 means clear. Without a mask, a pixel equal to
            // a non-negative key becomes clear; a negative key leaves every pixel opaque.
            int a = 255;
            if (p.HasMask())
                a = 255 - p.mask[static_cast<size_t>(y) * p.width + x];
            else if (key >= 0 && c == static_cast<uint32_t>(key))
                a = 0;
            // ARGB32 expects premultiplied channels, so channel 200 at alpha 128 is stored as 100.
            int r = ((c >> 16) & 0xFF) * a / 255, g = ((c >> 8) & 0xFF) * a / 255, b = (c & 0xFF) * a / 255;
            *reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride + x * 4) =
                (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
        }
    cairo_surface_mark_dirty(s);
    return SurfacePtr(s, cairo_surface_destroy);
}

namespace {

// The first frame of an animation of a clip (or its first bitmap), as drawn by the game.
SurfacePtr FrameSurface(const ClipImage& clip, int animation, int frame) {
    // A clip without animations treats frame as a bitmap index and uses that bitmap's top-left
    // pixel as the key. The at() calls throw on indices out of range.
    if (clip.animations.empty()) {
        const Picture& p = clip.bitmaps.at(frame).picture;
        return ToSurface(p, static_cast<int32_t>(p.At(0, 0)));
    }
    // Otherwise animation and frame select a ClipFrame, whose bitmap and colorKey are used.
    const ClipFrame& f = clip.animations.at(animation).at(frame);
    return ToSurface(clip.bitmaps.at(f.bitmap).picture, f.colorKey);
}

class Scene {
  public:
    // The RGB24 surface has no alpha channel, and the grey paint serves as the backdrop behind
    // every clip.
    Scene(int w, int h)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h), cairo_surface_destroy) {
        cr_ = cairo_create(surface_.get());
        cairo_set_source_rgb(cr_, 0.9, 0.9, 0.9);
        cairo_paint(cr_);
    }
    // Only the context belongs to Scene outright; the surface is released when the last SurfacePtr
    // copy goes away.
    ~Scene() { cairo_destroy(cr_); }
    void Put(const GameData& data, const std::string& path, double x, double y, int animation = 0,
             int frame = 0) {
        const ClipImage* clip = data.FindClip(path);
        // A clip that is not found draws nothing, so a preview still renders, only with a gap.
        if (!clip) return;
        SurfacePtr s = FrameSurface(*clip, animation, frame);
        // Flooring snaps clips to whole pixels, so cairo copies them without resampling.
        cairo_set_source_surface(cr_, s.get(), std::floor(x), std::floor(y));
        cairo_paint(cr_);
    }
    SurfacePtr Take() {
        cairo_surface_flush(surface_.get());
        // Returns a second owner of the same surface; later Put calls still draw on it, and
        // IntroScreen relies on that.
        return surface_;
    }

  private:
    SurfacePtr surface_;
    cairo_t* cr_;
};

// The board of a level as the rules lay it out, with a deterministic deal and the two territories lit.
void PutBoard(Scene& scene, const GameData& data, int level) {
    const LevelGeometry& g = kLevels[level];
    // Row r holds W − |mid − r| cells. For example, size 9 gives mid 4, five cells in row 0 and
    // nine in row 4.
    int W = g.size, H = g.size, mid = H / 2;
    for (int row = 0; row < H; ++row)
        for (int col = 0; col < W - std::abs(mid - row); ++col) {
            // A fixed hash of (col, row) picks colour 0..5. A cell whose (hash >> 3) % 23 is 0
            // becomes stone (6) instead, so the deal is the same on every run.
            uint32_t hash = static_cast<uint32_t>(col * 73856093) ^ static_cast<uint32_t>(row * 19349663);
            hash = (hash ^ (hash >> 13)) * 0x5bd1e995u;
            int colour = static_cast<int>((hash >> 7) % 6);
            if ((hash >> 3) % 23 == 0) colour = 6;
            // The first and last cells of the middle row use territory pictures colour % 6 + 7; a
            // stone there becomes 6 % 6 + 7 = 7.
            bool edge = (row == mid && (col == 0 || col == W - 1));
            int index = edge ? colour % 6 + 7 : colour;
            char path[64];
            std::snprintf(path, sizeof path, "clp/set01/subset%d/%03d.clp", level + 1, index + 1);
            // Each row is shifted right by half a grid width per step away from the middle, which
            // centres the rows into a hexagon.
            double x = g.Left() + std::abs(mid - row) * g.gridWidth * 0.5 + col * g.gridWidth;
            double y = g.Top() + row * g.gridHeight;
            scene.Put(data, path, x, y);
        }
}

// The digits of a counter at rest: each place shows the last frame of its digit's animation.
void PutNumber(Scene& scene, const GameData& data, const std::string& path, int value, int places, double x,
               double y, int spacing) {
    const ClipImage* clip = data.FindClip(path);
    // The clip needs one animation per digit 0..9; with fewer, nothing is drawn.
    if (!clip || clip->animations.size() < 10) return;
    int width = clip->bitmaps[0].picture.width;
    // Places are filled right to left from the low digit, with leading zeros. For example, 47 in
    // four places shows 0047, and digits beyond places are dropped.
    for (int i = places - 1; i >= 0; --i) {
        int d = value % 10;
        value /= 10;
        // The last frame of digit d's animation is the digit at rest.
        scene.Put(data, path, x + i * (width + spacing), y, d,
                  static_cast<int>(clip->animations[d].size()) - 1);
    }
}

SurfacePtr GameScreen(const GameData& data, int level) {
    Scene scene(platform::kScreenWidth, platform::kScreenHeight);
    scene.Put(data, "clp/jp9.clp", 0, 0);
    PutBoard(scene, data, level);
    // Level 1 puts the marker on the right-hand side; the other levels put it on the left.
    scene.Put(data, "clp/set02/001.clp", level == 1 ? 730 : 10, 470);
    static const int kButtons[12][3] = {{20, 660, 570}, {0, 674, 52},  {21, 699, 82}, {1, 719, 112},
                                        {2, 10, 15},    {6, 727, 142}, {26, 10, 52},  {16, 640, 8},
                                        {3, 675, 8},    {23, 700, 18}, {17, 730, 8},  {4, 760, 8}};
    // Animation 2 is the hover still in StatesClip's order, so on level 2 button 21 is shown
    // hovered.
    for (const auto& b : kButtons)
        scene.Put(data, "clp/but" + std::to_string(b[0]) + ".clp", b[1], b[2],
                  level == 2 && b[0] == 21 ? 2 : 0);
    static const int kColourButtons[12][2] = {{9, 376},   {25, 398},  {37, 422},  {52, 445},
                                              {66, 468},  {81, 491},  {763, 376}, {748, 398},
                                              {733, 422}, {718, 445}, {704, 468}, {689, 491}};
    // Twelve colour buttons form two columns of the same six colours; the fourth (i == 3) is shown
    // hovered.
    for (int i = 0; i < 12; ++i) {
        char path[32];
        std::snprintf(path, sizeof path, "clp/set03/%03d.clp", i % 6 + 1);
        scene.Put(data, path, kColourButtons[i][0], kColourButtons[i][1], i == 3 ? 2 : 0);
    }
    // A spacing of −12 overlaps the board digits. The counters read 0047/0147/0247 and
    // 0038/1038/2038 for levels 0..2.
    PutNumber(scene, data, "clp/set02/002.clp", 47 + level * 100, 4, 20, 529, -12);
    PutNumber(scene, data, "clp/set02/002.clp", 38 + level * 1000, 4, 675, 529, -12);
    // The frame index selects the caption. bg5 adds one on level 2 (true counts as 1), so levels
    // 0, 1, 2 use frames 0, 1, 3.
    scene.Put(data, "clp/bg4.clp", 10, 90, 0, level);
    scene.Put(data, "clp/bg5.clp", 15, 124, 0, level + (level == 2));
    if (level == 2) {
        scene.Put(data, "clp/bg3.clp", 165, 550);
        scene.Put(data, "clp/bg2.clp", 465, 550);
    }
    return scene.Take();
}

struct Size {
    int w, h;
};

Size PictureSize(const GameData& data, const std::string& path) {
    const ClipImage* clip = data.FindClip(path);
    // An unknown or empty clip yields 0 × 0, so the layout arithmetic still runs.
    if (!clip || clip->bitmaps.empty()) return {0, 0};
    return {clip->bitmaps[0].picture.width, clip->bitmaps[0].picture.height};
}

std::string Button(int n) {
    return "clp/but" + std::to_string(n) + ".clp";
}

// A dialog as the screen shows it: frame at (0, 0), controls at their places; W, H the dialog's size.
SurfacePtr Dialog(const GameData& data, int frame, int variant = 0) {
    Size f = PictureSize(data, "clp/jp" + std::to_string(frame) + ".clp");
    // The canvas is 5 px larger than the frame in each direction.
    int W = f.w + 5, H = f.h + 5;
    Scene scene(W, H);
    scene.Put(data, "clp/jp" + std::to_string(frame) + ".clp", 0, 0);
    Size ok = PictureSize(data, Button(12));
    switch (frame) {
        case 0: {
            // The scroll column's right edge is at 15 + boxWidth − 1. The up arrow, track and down
            // arrow stack down from y = 75, and the thumb sits 60 px below the arrow in its hover
            // state.
            int boxWidth = W - 52, trackX = 15 + boxWidth - PictureSize(data, Button(19)).w - 1;
            Size up = PictureSize(data, Button(8)), track = PictureSize(data, Button(19));
            scene.Put(data, Button(8), trackX, 75);
            scene.Put(data, Button(19), trackX, 75 + up.h);
            scene.Put(data, Button(9), trackX, 75 + up.h + track.h);
            scene.Put(data, Button(15), trackX, 75 + up.h + 60, 2);
            Size b = PictureSize(data, Button(22));
            scene.Put(data, Button(22), (W - b.w) / 2 - 30, H - b.h - 20);
            break;
        }
        case 1: {
            scene.Put(data, Button(12), 40, H - ok.h - 30);
            scene.Put(data, Button(13), W - PictureSize(data, Button(13)).w - 40, H - ok.h - 30, 2);
            const int lx[3] = {96, 72, 48}, ly[3] = {96, 140, 186};
            // Radio animations follow CheckBoxClip's order: 0 unchecked, 1 checked, 4 hover
            // unchecked.
            for (int i = 0; i < 3; ++i)
                scene.Put(data, Button(24), lx[i], ly[i], i == 1 ? 1 : (i == 2 ? 4 : 0));
            scene.Put(data, Button(7), 43, 321, 1);
            scene.Put(data, Button(7), 43, 350, 5);
            scene.Put(data, Button(7), 43, 379, 0);
            Size seg = PictureSize(data, Button(25));
            // Draws five segments, lit while i <= value. Each segment steps seg.w + gap further,
            // and the first is already offset by gap. For example, with seg.w 26 and gap −9 they
            // land at x − 9, x + 8, x + 25 and so on.
            auto slider = [&](int x, int y, int gap, int value) {
                int run = 0;
                for (int i = 0; i < 5; ++i) {
                    scene.Put(data, Button(25), x + run + gap, y, i <= value ? 1 : 0);
                    run += seg.w + gap;
                }
            };
            slider(40, 280, 20, 2);
            slider(233, 315, -9, 3);
            slider(233, 352, -9, 1);
            break;
        }
        case 2: {
            Size c = PictureSize(data, Button(14)), s = PictureSize(data, Button(18)),
                 o = PictureSize(data, Button(29));
            double clearX = W - c.w - 20, submitX = 20;
            scene.Put(data, Button(14), clearX, H - c.h - 15);
            scene.Put(data, Button(18), submitX, H - s.h - 15);
            // The OK button is centred between the right end of Submit and the left end of Clear.
            scene.Put(data, Button(29), (submitX + s.w + clearX - o.w) / 2, H - o.h - 15);
            break;
        }
        case 4:
        case 5:
        case 7:
            scene.Put(data, Button(27), 60, 195);
            scene.Put(data, Button(28), 260, 195, 2);
            break;
        case 6:
            // Variant 0 is the new-record look: caption frame 1, a six-place score, the name
            // caption and the name field. Variant 1 shows caption frame 0 and a lower score only.
            if (variant == 0) {
                Size cap = PictureSize(data, "clp/bg1.clp");
                scene.Put(data, "clp/bg1.clp", (W - cap.w) / 2, 65, 0, 1);
                PutNumber(scene, data, "clp/num.clp", 1234, 6, 85, 105, 10);
                Size name = PictureSize(data, "clp/bg0.clp"), field = PictureSize(data, Button(30));
                scene.Put(data, "clp/bg0.clp", (W - name.w) / 2, 175);
                scene.Put(data, Button(30), (W - field.w) / 2, 205);
            } else {
                Size cap = PictureSize(data, "clp/bg1.clp");
                scene.Put(data, "clp/bg1.clp", (W - cap.w) / 2, 140, 0, 0);
                PutNumber(scene, data, "clp/num.clp", 87, 6, 85, 190, 10);
            }
            scene.Put(data, Button(12), 180, 290);
            break;
        case 10: {
            scene.Put(data, Button(12), 20, H - ok.h - 25);
            scene.Put(data, Button(13), W - PictureSize(data, Button(13)).w - 20, H - ok.h - 25);
            scene.Put(data, Button(32), ok.w + 25, H - ok.h - 25);
            for (int i = 0; i < 4; ++i) scene.Put(data, Button(31), 30, 100 + 70 * i, i == 2 ? 1 : 0);
            break;
        }
        case 11:
            scene.Put(data, Button(12), 130, 345);
            scene.Put(data, Button(7), 65, 140, 1);
            scene.Put(data, Button(7), 200, 140, 0);
            scene.Put(data, Button(7), 65, 270, 0);
            scene.Put(data, Button(7), 200, 270, 1);
            break;
        default:
            break;
    }
    return scene.Take();
}

SurfacePtr IntroScreen(const GameData& data) {
    Scene scene(400, 400);
    // A second context paints the shared surface with a different grey before the intro clip. This
    // works because Take hands back the same surface that Put draws on.
    cairo_t* cr = cairo_create(scene.Take().get());
    cairo_set_source_rgb(cr, 0xC8 / 255.0, 0xC8 / 255.0, 0xC8 / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    scene.Put(data, "clp/i1.clp", 0, 0);
    return scene.Take();
}

}  // namespace

std::vector<std::pair<std::string, SurfacePtr>> ComposeViews(const GameData& data) {
    std::vector<std::pair<std::string, SurfacePtr>> views;
    for (int level = 0; level < 3; ++level)
        views.emplace_back(std::string("game screen, ") + kLevels[level].name, GameScreen(data, level));
    views.emplace_back("intro", IntroScreen(data));
    // The names are indexed by dialog frame; the empty slots are frames that get no view.
    const char* names[12] = {"help",      "options",  "top 10", "", "clear table", "exit",
                             "game over", "new game", "",       "", "game kind",   "players"};
    // The order here is the order of the views in the result.
    for (int frame : {0, 1, 2, 10, 11, 6, 4, 5, 7})
        views.emplace_back(std::string("dialog: ") + names[frame], Dialog(data, frame));
    views.emplace_back("dialog: game over, no record", Dialog(data, 6, 1));
    return views;
}

}  // namespace assetgen
