/*
 * Benchmarks for the drawing layer: copying a whole 800x600 back buffer to a headless window,
 * filling all of it or one cell, drawing a 100x100 sprite three ways, and measuring and drawing
 * text. Pictures come from Pattern, a fixed gradient, so every run draws the same pixels, and the
 * sprites go at 350,250, well inside the back buffer.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/graphics/bitmap.h"
#include "engine/graphics/text_style.h"
#include "engine/window/window.h"
#include "platform/headless/headless.h"

namespace {

// A window with nothing of its own to set up: OnCreate succeeds, so Create yields a window that
// BlitBitmap can copy into.
class BenchWindow : public OWindow {
  public:
    bool OnCreate() override { return true; }
};

OBitmap Pattern(int w, int h) {
    OBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixels take three bytes each from the start of Row(y); each value wraps at 256
            // through the cast.
            uint8_t* p = b.Row(y) + x * 3;
            p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y),
            p[2] = static_cast<uint8_t>(x + y);
        }
    return b;
}

void BM_FullWindowBlit(benchmark::State& state) {
    headless::Reset();
    BenchWindow w;
    w.Create("bench", "OMainWindow", 800, 600);
    OBitmap back = Pattern(800, 600);
    for (auto _ : state) w.BlitBitmap(&back, 0, 0);
    state.SetBytesProcessed(state.iterations() * 800 * 600 * 3);
}
BENCHMARK(BM_FullWindowBlit);

// The back buffer cleared to its background, as every whole redraw begins (argument 0), and a cell-sized
// rectangle, as a dirty redraw clears each changed rectangle (argument 1).
void BM_Fill(benchmark::State& state) {
    OBitmap back(800, 600);
    back.fillColor = 0x203040;
    const ORect cell{390, 290, 434, 338};
    // A null rectangle stands for the whole bitmap, which is how the byte count below is worked
    // out.
    const ORect* r = state.range(0) ? &cell : nullptr;
    for (auto _ : state) {
        back.Fill(r);
        benchmark::DoNotOptimize(back.Row(300));
    }
    // The cell is 44 by 48, or 2,112 pixels, against 480,000 for the whole buffer; each pixel
    // counts as three bytes.
    const int64_t pixels = r ? int64_t{cell.right - cell.left} * (cell.bottom - cell.top) : 800 * 600;
    state.SetBytesProcessed(state.iterations() * pixels * 3);
}
BENCHMARK(BM_Fill)->Arg(0)->Arg(1)->ArgName("cell");

void BM_MaskedSprite100(benchmark::State& state) {
    OBitmap back = Pattern(800, 600);
    OBitmap sprite = Pattern(100, 100);
    uint8_t* m = sprite.AllocAlphaMask();
    // The product wraps at 256 through the cast, so the mask holds many different levels across
    // the sprite.
    for (int i = 0; i < 100 * 100; ++i) m[i] = static_cast<uint8_t>(i * 7);
    for (auto _ : state) back.Draw(&sprite, 350, 250);
}
BENCHMARK(BM_MaskedSprite100);

void BM_TranslucentSprite100(benchmark::State& state) {
    OBitmap back = Pattern(800, 600);
    OBitmap sprite = Pattern(100, 100);
    // This differs from BM_KeyedSprite100 only in drawMode, so the two results set that mode
    // beside the keyed draw.
    sprite.drawMode = 130;
    sprite.SetColorKey(-1);
    for (auto _ : state) back.Draw(&sprite, 350, 250);
}
BENCHMARK(BM_TranslucentSprite100);

void BM_KeyedSprite100(benchmark::State& state) {
    OBitmap back = Pattern(800, 600);
    OBitmap sprite = Pattern(100, 100);
    sprite.SetColorKey(-1);
    for (auto _ : state) back.Draw(&sprite, 350, 250);
}
BENCHMARK(BM_KeyedSprite100);

const std::string kLine = "Pick a colour that neither territory has; pockets are taken";  // 60 characters

void BM_MeasureLine60(benchmark::State& state) {
    InitTextDefaults();
    OBitmap canvas(8, 8);
    int w = 0, h = 0;
    for (auto _ : state) {
        canvas.MeasureText(kLine.c_str(), &w, &h);
        benchmark::DoNotOptimize(w);
    }
}
BENCHMARK(BM_MeasureLine60);

void BM_DrawLine60(benchmark::State& state) {
    InitTextDefaults();
    // gTextStyle is shared global state: each text benchmark calls InitTextDefaults and then sets
    // the size it needs.
    gTextStyle.size = 12;
    OBitmap canvas(600, 40);
    for (auto _ : state) canvas.DrawText(kLine.c_str(), 4, 10);
}
BENCHMARK(BM_DrawLine60);

// A word of 200,000 letters at the largest size the markup allows, starting on a help-sized canvas.
void BM_DrawLongWord128(benchmark::State& state) {
    InitTextDefaults();
    gTextStyle.size = 128;
    OBitmap canvas(400, 300);
    // The word has no space to break at and, at size 128, is far wider than the 400-pixel canvas,
    // so most of it falls outside.
    const std::string word(200'000, 'W');
    for (auto _ : state) canvas.DrawText(word.c_str(), 4, 10);
}
BENCHMARK(BM_DrawLongWord128)->Unit(benchmark::kMillisecond);

}  // namespace
