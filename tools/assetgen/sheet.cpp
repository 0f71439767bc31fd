/*
 * Renders the contact sheet: composed views come first, then one block per clip. Each block is a
 * title band over rows of frame surfaces. Blocks flow left to right in rows of a fixed width, with
 * each frame painted over a checkerboard so its clear pixels show. The sheet is saved with cairo
 * as a PNG.
 */
#include "sheet.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "canvas.h"
#include "compose.h"
#include "style.h"

namespace assetgen {

namespace {

constexpr int kSheetWidth = 1640;
constexpr int kGap = 10;
constexpr Font kSheetFont{"DejaVu Sans", 12, true};

// A titled group: 18 pixels of title, then rows of surfaces spaced 4 pixels apart. Width and
// height cover that whole extent.
struct Block {
    std::string title;
    std::vector<std::vector<std::shared_ptr<cairo_surface_t>>> rows;
    int width = 0;
    int height = 0;
};

void Checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // The clip keeps squares cut at the right and bottom edges inside the frame's rectangle; save
    // and restore remove the clip again.
    cairo_clip(cr);
    for (int j = 0; j * 8 < h; ++j)
        for (int i = 0; i * 8 < w; ++i) {
            SetColour(cr, (i + j) % 2 ? 0x6E7378 : 0x5A5F64);
            cairo_rectangle(cr, x + i * 8, y + j * 8, 8, 8);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

Block MakeBlock(const std::string& name, const ClipImage& clip) {
    Block block;
    block.title = name;
    // A clip without animations shows all its bitmaps in one row, each keyed by its top-left
    // pixel. Otherwise each animation is a row of its frames with their own keys, except that
    // clp/i1.clp uses the intro key.
    if (clip.animations.empty()) {
        std::vector<std::shared_ptr<cairo_surface_t>> row;
        for (const auto& b : clip.bitmaps) {
            int32_t key = static_cast<int32_t>(b.picture.At(0, 0));
            row.push_back(ToSurface(b.picture, key));
        }
        block.rows.push_back(row);
    } else {
        for (const auto& animation : clip.animations) {
            std::vector<std::shared_ptr<cairo_surface_t>> row;
            for (const auto& frame : animation) {
                const Picture& p = clip.bitmaps[frame.bitmap].picture;
                int32_t key = frame.colorKey;
                if (name == "clp/i1.clp") key = static_cast<int32_t>(colour::kIntroKey);
                row.push_back(ToSurface(p, key));
            }
            block.rows.push_back(row);
        }
    }
    block.height = 18;
    block.width = 0;
    // Height is the title band plus, for each row, its tallest surface and 4. Width is the widest
    // row, counting 4 after each surface.
    for (const auto& row : block.rows) {
        int w = 0, h = 0;
        for (const auto& s : row) {
            w += cairo_image_surface_get_width(s.get()) + 4;
            h = std::max(h, cairo_image_surface_get_height(s.get()));
        }
        block.width = std::max(block.width, w);
        block.height += h + 4;
    }
    return block;
}

}  // namespace

bool WriteContactSheet(const GameData& data, const std::string& pngPath, std::string& error) {
    std::vector<Block> blocks;
    for (const auto& composed : ComposeViews(data)) {
        Block block;
        block.title = composed.first;
        block.rows.push_back({composed.second});
        block.width = cairo_image_surface_get_width(composed.second.get());
        block.height = 18 + cairo_image_surface_get_height(composed.second.get()) + 4;
        blocks.push_back(block);
    }
    for (const auto& [name, clip] : data.clips) blocks.push_back(MakeBlock(name, clip));

    // Flow layout.
    struct Placed {
        const Block* block;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const auto& b : blocks) {
        // Blocks take at least 150 pixels. A block wraps to a new row only when it overflows and
        // is not already at the left edge, so an oversized block still gets a row to itself. At x
        // 730, a 950-wide block passes 1630 and wraps; the next x adds two gaps.
        int bw = std::max(b.width, 150);
        if (x + bw > kSheetWidth - kGap && x > kGap) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        placed.push_back({&b, x, y});
        x += bw + kGap * 2;
        rowHeight = std::max(rowHeight, b.height);
    }
    int height = y + rowHeight + kGap;

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSheetWidth, height);
    cairo_t* cr = cairo_create(sheet);
    SetColour(cr, 0x2B2F33);
    cairo_paint(cr);
    for (const auto& p : placed) {
        DrawText(cr, kSheetFont, p.block->title, p.x, p.y + 8, 0xF0F0F0);
        int ry = p.y + 18;
        for (const auto& row : p.block->rows) {
            int rx = p.x, rh = 0;
            for (const auto& s : row) {
                int w = cairo_image_surface_get_width(s.get()), h = cairo_image_surface_get_height(s.get());
                Checker(cr, rx, ry, w, h);
                cairo_set_source_surface(cr, s.get(), rx, ry);
                cairo_paint(cr);
                rx += w + 4;
                rh = std::max(rh, h);
            }
            ry += rh + 4;
        }
    }
    cairo_destroy(cr);
    // The sheet surface is destroyed whether or not the write succeeds, and the cairo status text
    // goes into error.
    cairo_status_t status = cairo_surface_write_to_png(sheet, pngPath.c_str());
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot write ") + pngPath + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace assetgen
