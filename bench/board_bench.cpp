// The rules object on its screen: one tick while a move's wave flips the cells of the master board.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/clip/clip_testing.h"
#include "rules/honey_comb.h"
#include "rules/test_boards.h"

namespace {

constexpr double kFrameSeconds = 0.030;

// 14 cell pictures of 8 frames, the marker, ten digits and six buttons, all in memory.
struct Pictures {
    Pictures() {
        for (int p = 0; p < 14; ++p) {
            cells.push_back(std::make_unique<OClip>(nullptr));
            cliptest::AddSolidFrames(*cells.back(), 8, 28, 32, 0x101010u * static_cast<uint32_t>(p + 1));
        }
        misc.push_back(std::make_unique<OClip>(nullptr));
        cliptest::AddSolidFrames(*misc.back(), 1, 12, 12);
        misc.push_back(std::make_unique<OClip>(nullptr));
        cliptest::AddAnimations(*misc.back(), {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 16, 20);
        for (int b = 0; b < 6; ++b) {
            buttons.push_back(std::make_unique<OClip>(nullptr));
            cliptest::AddAnimations(*buttons.back(), {1, 1, 1}, 14, 14);
        }
    }
    static std::vector<OClip*> Of(const std::vector<std::unique_ptr<OClip>>& list) {
        std::vector<OClip*> out;
        for (const auto& c : list) out.push_back(c.get());
        return out;
    }
    std::vector<std::unique_ptr<OClip>> cells, misc, buttons;
};

void BM_RulesTickDuringMoveMaster(benchmark::State& state) {
    Pictures pictures;
    OEngine screen(nullptr, 0, 0, 800, 600);
    OConfig config;
    const rules::BoardConfig c = rules::testing::LevelConfig(2, rules::GameKind::Plain);
    config.ParseString(rules::testing::SectionText("honeycomb_master", c));
    rules::LcgRandomSource random(42);
    CHoneyComb board(&screen, Pictures::Of(pictures.cells), Pictures::Of(pictures.misc),
                     Pictures::Of(pictures.buttons), &config, "honeycomb_master", 2, 1, false, false,
                     &random);
    if (!board.ConfigError().empty()) {
        state.SkipWithError(board.ConfigError().c_str());
        return;
    }
    // The heaviest move: every cell but player 1's start cell joins player 0's territory and flips.
    const rules::HexGeometry& g = board.model()->geometry();
    std::string field = "[";
    for (int i = 0; i < g.size(); ++i) {
        const int v = !g.InHexagon(i) ? -1 : i == g.ZoneCell(0) ? 0 : i == g.ZoneCell(1) ? 2 : 1;
        field += (i ? " " : "") + std::to_string(v);
    }
    OConfig saved;
    saved.ParseString("xgame = {\n\tfield=" + field + "]\n}\n");
    int64_t moves = 0;
    for (auto _ : state) {
        if (board.state() != 1) {
            state.PauseTiming();
            board.LoadState(saved);
            board.OnColorButton(board.colourButtons()[1]);
            ++moves;
            state.ResumeTiming();
        }
        board.Tick();
    }
    state.counters["moves"] = static_cast<double>(moves);
    // Seconds per tick over the 30 ms frame.
    state.counters["frame_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RulesTickDuringMoveMaster)->Unit(benchmark::kMicrosecond);

}  // namespace
