// Screen redraw and clip file loading.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/clip/clip.h"
#include "engine/clip/clip_writer.h"
#include "engine/screen/engine.h"
#include "engine/window/window.h"
#include "platform/headless/headless.h"

namespace {

// A window whose creation hook only reports success, enough to host an engine on the headless
// platform.
class BenchWindow : public OWindow {
  public:
    bool OnCreate() override { return true; }
};

// Every benchmark shares one window. The headless state is reset and the window created only on
// the first call, while it is not yet created.
BenchWindow& Window() {
    static BenchWindow w;
    if (!w.IsCreated()) {
        headless::Reset();
        w.Create("bench", "OMainWindow", 800, 600);
    }
    return w;
}

// Returns an owned single-colour bitmap of w x h with a colour key set, used for every frame in
// the scene.
std::unique_ptr<OBitmap> Solid(int w, int h, uint32_t rgb) {
    auto b = std::make_unique<OBitmap>();
    b->Create(w, h, rgb);
    b->SetColorKey(0xFF00FF);
    return b;
}

// A board's worth of clips: a background and `cells` two-frame cells of 40 x 36 in a grid.
struct Scene {
    // The background sits at z 100. Cells run 25 to a row, 30 px apart across and 40 down, so
    // 40-wide cells overlap their neighbours by 10 px. For example, cell 27 sits at (80, 60). Each
    // cell's colour is offset by its index, so no two frames are alike.
    explicit Scene(int cells) : screen(&Window(), 0, 0, 800, 600) {
        // BM_FullTick switches this to redraw-all after construction; everything else about the
        // scene stays the same.
        screen.redrawMode = OEngine::kRedrawDirty;
        auto bg = std::make_unique<OClip>();
        bg->AddFrame(Solid(800, 600, 0x204060));
        bg->z = 100;
        screen.AddClip(std::move(bg));
        for (int i = 0; i < cells; ++i) {
            auto c = std::make_unique<OClip>();
            c->AddFrame(Solid(40, 36, 0x808000 + static_cast<uint32_t>(i)));
            c->AddFrame(Solid(40, 36, 0x008080 + static_cast<uint32_t>(i)));
            c->x = 20 + (i % 25) * 30;
            c->y = 20 + (i / 25) * 40;
            c->stopped = true;
            cellClips.push_back(screen.Add(std::move(c)));
        }
        // Called only once every clip has been added.
        screen.Show(&current);
    }
    // `n` cells flip their picture.
    void Change(int n) {
        for (int i = 0; i < n; ++i) {
            // The generator has a fixed seed, so every run flips the same cells. A cell may be
            // picked twice in one call and flip back. There must be at least one cell, since the
            // pick divides by the count.
            OClip* c = cellClips[static_cast<size_t>(rng() % cellClips.size())];
            // Toggles between frame 0 and frame 1.
            c->SetFrame(1 - c->currentFrame);
        }
    }
    OEngine screen;
    OEngine* current = nullptr;
    std::vector<OClip*> cellClips;
    std::mt19937 rng{7};
};

// Arguments are cells and flips per tick: 300 with 40, or 50 with 3. Each iteration flips, then
// ticks the engine.
void BM_DirtyTick(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    const int changing = static_cast<int>(state.range(1));
    for (auto _ : state) {
        s.Change(changing);
        s.screen.Tick(30);
    }
}
BENCHMARK(BM_DirtyTick)->Args({300, 40})->Args({50, 3})->Unit(benchmark::kMicrosecond);

// The same scene and changes redrawn in full each tick, for comparison with the dirty mode.
void BM_FullTick(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    s.screen.redrawMode = OEngine::kRedrawAll;
    for (auto _ : state) {
        s.Change(static_cast<int>(state.range(1)));
        s.screen.Tick(30);
    }
}
BENCHMARK(BM_FullTick)->Args({300, 40})->Args({50, 3})->Unit(benchmark::kMicrosecond);

// A clip file of `frames` raw 80 x 60 frames in one shared section, in two animations.
std::string WriteClipFile(int frames) {
    clipfile::ClipWriter w;
    // The colour is a multiple of the frame number and wraps in 32 bits; it only keeps frames
    // apart.
    for (int i = 0; i < frames; ++i) w.AddSolid(80, 60, 0x102030u * static_cast<uint32_t>(i + 1));
    auto& a = w.AddAnimation();
    auto& b = w.AddAnimation();
    // Odd frames go to the first animation and even ones to the second.
    for (int i = 0; i < frames; ++i) (i % 2 ? a : b).push_back({0, 0, i, -1, 0, 0, 0});
    // The name carries the frame count, so files of different sizes never share a path.
    const auto path =
        std::filesystem::temp_directory_path() / ("gh_bench_" + std::to_string(frames) + ".clp");
    w.WriteFile(path.string());
    return path.string();
}

// Each iteration loads the same 30-frame file into a new clip; the file is removed after the run.
void BM_LoadClipFile(benchmark::State& state) {
    const std::string path = WriteClipFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        OClip c;
        benchmark::DoNotOptimize(c.LoadFromFile(path.c_str()));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadClipFile)->Arg(30)->Unit(benchmark::kMicrosecond);

// A hundred loads of a small 8-frame file per iteration, where fixed per-file costs dominate.
void BM_Load100ClipFiles(benchmark::State& state) {
    const std::string path = WriteClipFile(8);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            OClip c;
            benchmark::DoNotOptimize(c.LoadFromFile(path.c_str()));
        }
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_Load100ClipFiles)->Unit(benchmark::kMillisecond);

}  // namespace
