#include "compose.h"

#include <cmath>
#include <cstdio>

#include "cells.h"
#include "geometry.h"

namespace assetgen {

SurfacePtr ToSurface(const Picture& p, int32_t key) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            uint32_t c = p.At(x, y);
            int a = 255;
            if (p.HasMask())
                a = 255 - p.mask[static_cast<size_t>(y) * p.width + x];
            else if (key >= 0 && c == static_cast<uint32_t>(key))
                a = 0;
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
    if (clip.animations.empty()) {
        const Picture& p = clip.bitmaps.at(frame).picture;
        return ToSurface(p, static_cast<int32_t>(p.At(0, 0)));
    }
    const ClipFrame& f = clip.animations.at(animation).at(frame);
    return ToSurface(clip.bitmaps.at(f.bitmap).picture, f.colorKey);
}

class Scene {
  public:
    Scene(int w, int h)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h), cairo_surface_destroy) {
        cr_ = cairo_create(surface_.get());
        cairo_set_source_rgb(cr_, 0.9, 0.9, 0.9);
        cairo_paint(cr_);
    }
    ~Scene() { cairo_destroy(cr_); }
    void Put(const GameData& data, const std::string& path, double x, double y, int animation = 0,
             int frame = 0) {
        const ClipImage* clip = data.FindClip(path);
        if (!clip) return;
        SurfacePtr s = FrameSurface(*clip, animation, frame);
        cairo_set_source_surface(cr_, s.get(), std::floor(x), std::floor(y));
        cairo_paint(cr_);
    }
    SurfacePtr Take() {
        cairo_surface_flush(surface_.get());
        return surface_;
    }

  private:
    SurfacePtr surface_;
    cairo_t* cr_;
};

// The board of a level as the rules lay it out, with a deterministic deal and the two territories lit.
void PutBoard(Scene& scene, const GameData& data, int level) {
    const LevelGeometry& g = kLevels[level];
    int W = g.size, H = g.size, mid = H / 2;
    for (int row = 0; row < H; ++row)
        for (int col = 0; col < W - std::abs(mid - row); ++col) {
            int colour = (col * 7 + row * 3 + (col * row) % 5) % 7;
            if (colour == 6 && (col + row) % 3) colour = (col + 2 * row) % 6;
            bool edge = (row == mid && (col == 0 || col == W - 1));
            int index = edge ? colour % 6 + 7 : colour;
            char path[64];
            std::snprintf(path, sizeof path, "clp/set01/subset%d/%03d.clp", level + 1, index + 1);
            double x = g.Left() + std::abs(mid - row) * g.gridWidth * 0.5 + col * g.gridWidth;
            double y = g.Top() + row * g.gridHeight;
            scene.Put(data, path, x, y);
        }
}

SurfacePtr GameScreen(const GameData& data, int level) {
    Scene scene(800, 600);
    scene.Put(data, "clp/jp9.clp", 0, 0);
    PutBoard(scene, data, level);
    return scene.Take();
}

}  // namespace

std::vector<std::pair<std::string, SurfacePtr>> ComposeViews(const GameData& data) {
    std::vector<std::pair<std::string, SurfacePtr>> views;
    for (int level = 0; level < 3; ++level)
        views.emplace_back(std::string("game screen, ") + kLevels[level].name, GameScreen(data, level));
    return views;
}

}  // namespace assetgen
