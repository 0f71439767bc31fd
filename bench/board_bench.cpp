// The rules object on its screen: one tick while a move's wave flips the cells of the master board.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "rules/board/honey_comb.h"
#include "rules/board/memory_pictures_testing.h"
#include "rules/model/board_config_testing.h"

namespace {

constexpr double kFrameSeconds = 0.030;

void BM_RulesTickDuringMoveMaster(benchmark::State& state) {
    boardtest::MemoryPictures pictures;
    OEngine screen(nullptr, 0, 0, 800, 600);
    OConfig config;
    const rules::BoardConfig c = rules::testing::LevelConfig(2, rules::GameKind::Plain);
    config.ParseString(rules::testing::SectionText("honeycomb_master", c));
    LcgRandomSource random(42);
    CHoneyComb board(&screen, boardtest::MemoryPictures::Of(pictures.cells),
                     boardtest::MemoryPictures::Of(pictures.misc),
                     boardtest::MemoryPictures::Of(pictures.buttons), &config, "honeycomb_master", 2, 1,
                     false, false, &random);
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
        if (board.phase() != rules::GamePhase::MoveWave) {
            state.PauseTiming();
            board.LoadState(saved);
            board.OnColorButton(board.colorButtons()[1]);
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
