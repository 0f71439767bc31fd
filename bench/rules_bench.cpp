// The board model's hot paths: the computer's decision, a move with its capture, island set-up, whole games.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/previous_search.h"
#include "platform/thread_time.h"
#include "rules/model/board_config_testing.h"
#include "rules/model/board_model.h"
#include "rules/model/computer_reference_testing.h"

namespace {

using rules::BoardConfig;
using rules::GameKind;

// 0 novice, 1 expert, 2 master, 3 a 41 x 41 stress board.
BoardConfig ForBoard(int board) {
    return board < 3 ? rules::testing::LevelConfig(board, GameKind::Plain)
                     : rules::testing::SmallConfig(41, 41);
}

// The decision alone at a forced depth, from the opening position: thresholds that every count meets or none
// does pick the phase.
void BM_ComputerDecision(benchmark::State& state) {
    const int board = static_cast<int>(state.range(0)), depth = static_cast<int>(state.range(1));
    LcgRandomSource random(42);
    rules::BoardModel model(ForBoard(board), random);
    const rules::BoardArray cells = model.MakeArray();
    constexpr int kAll = 1 << 30;
    rules::Thresholds t;
    if (depth == 4) t = {kAll, kAll, kAll, kAll, kAll};
    if (depth == 3) t = {0, 0, kAll, kAll, kAll};
    rules::ComputerPlayer computer;
    for (auto _ : state)
        benchmark::DoNotOptimize(computer.Choose(model.geometry(), cells, model.colors(), 0, t).value);
}
BENCHMARK(BM_ComputerDecision)
    ->ArgsProduct({{0, 2, 3}, {4, 3, 2}})
    ->ArgNames({"board", "depth"})
    ->Unit(benchmark::kMicrosecond);

// The whole choice as the game makes it (territory counts, phase, search).
void BM_ChooseComputerColor(benchmark::State& state) {
    LcgRandomSource random(42);
    rules::BoardModel model(ForBoard(static_cast<int>(state.range(0))), random);
    for (auto _ : state) benchmark::DoNotOptimize(model.ChooseComputerColor().colour);
}
BENCHMARK(BM_ChooseComputerColor)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->ArgName("board")
    ->Unit(benchmark::kMicrosecond);

// The decisions of self-play games: 450 games per level (over 11,000 positions on master), 40 on 41 x 41.
const std::vector<rules::testing::Position>& SelfPlay(int board) {
    static std::vector<rules::testing::Position> sets[4];
    std::vector<rules::testing::Position>& set = sets[board];
    if (set.empty()) {
        const int games = board < 3 ? 450 : 40;
        for (int game = 1; game <= games; ++game) {
            std::vector<rules::testing::Position> played =
                rules::testing::SelfPlayPositions(ForBoard(board), static_cast<uint32_t>(game));
            set.insert(set.end(), played.begin(), played.end());
        }
    }
    return set;
}

// Constructed positions, slower than any of self-play: 400 per level, 100 on 41 x 41. kind 1 the thin trees
// (ConstructedHardPosition), 2 the combs whose frontier grows with each move looked ahead
// (ConstructedGrowingPosition).
const std::vector<rules::testing::Position>& Constructed(int board, int kind) {
    static std::vector<rules::testing::Position> sets[2][4];
    std::vector<rules::testing::Position>& set = sets[kind - 1][board];
    if (set.empty()) {
        LcgRandomSource random(1);
        const rules::BoardModel model(ForBoard(board), random);
        const int count = board < 3 ? 400 : 100;
        for (int k = 1; k <= count; ++k) {
            const uint32_t seed = static_cast<uint32_t>(k);
            set.push_back(
                kind == 1
                    ? rules::testing::ConstructedHardPosition(model.geometry(), model.colors(), seed)
                    : rules::testing::ConstructedGrowingPosition(model.geometry(), model.colors(), seed));
        }
    }
    return set;
}

// Each pass times every decision of the set once, in the thread's CPU time, so that waiting for a core on a
// loaded machine does not count; a position's figure is its fastest pass. Argument 2: 0 the search, 1 the
// previous search, 2 the plain transcription. Argument 3: 0 the self-play positions, 1 and 2 the constructed
// ones.
void BM_DecisionOverSelfPlay(benchmark::State& state) {
    const int board = static_cast<int>(state.range(0));
    const int impl = static_cast<int>(state.range(1));
    const std::vector<rules::testing::Position>& set =
        state.range(2) == 0 ? SelfPlay(board) : Constructed(board, static_cast<int>(state.range(2)));
    LcgRandomSource random(1);
    const rules::BoardModel model(ForBoard(board), random);
    const rules::HexGeometry& g = model.geometry();
    rules::ComputerPlayer computer;
    bench::PreviousSearch previous;
    std::vector<double> fastest(set.size(), 1e9);
    for (auto _ : state) {
        double total = 0;
        for (size_t k = 0; k < set.size(); ++k) {
            const rules::testing::Position& p = set[k];
            const double t0 = platform::ThreadCpuSeconds();
            const rules::ComputerChoice choice =
                impl == 0 ? computer.Choose(g, p.cells, model.colors(), p.player, p.thresholds)
                : impl == 1
                    ? previous.Choose(g, p.cells, model.colors(), p.player, p.thresholds)
                    : rules::testing::ReferenceChoose(g, p.cells, model.colors(), p.player, p.thresholds);
            const double s = platform::ThreadCpuSeconds() - t0;
            benchmark::DoNotOptimize(choice.colour);
            fastest[k] = std::min(fastest[k], s);
            total += s;
        }
        state.SetIterationTime(total);
    }
    std::vector<double> sorted = fastest;
    std::sort(sorted.begin(), sorted.end());
    state.counters["positions"] = static_cast<double>(sorted.size());
    state.counters["median_us"] = sorted[sorted.size() / 2] * 1e6;
    state.counters["p99_us"] = sorted[sorted.size() * 99 / 100] * 1e6;
    state.counters["worst_us"] = sorted.back() * 1e6;
}
BENCHMARK(BM_DecisionOverSelfPlay)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}, {0, 1, 2}})
    ->ArgNames({"board", "impl", "set"})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
// The plain transcription takes seconds a pass: one pass.
BENCHMARK(BM_DecisionOverSelfPlay)
    ->ArgsProduct({{0, 1, 2, 3}, {2}, {0, 1, 2}})
    ->ArgNames({"board", "impl", "set"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A move on master: recolour, marks, capture pass, start of the wave. Each move starts from a fresh deal (the
// same seed), so the capture pass runs as it does in a game.
void BM_PlayColorMaster(benchmark::State& state) {
    std::unique_ptr<rules::BoardModel> model;
    int c = -1;
    for (auto _ : state) {
        state.PauseTiming();
        LcgRandomSource random(42);
        model = std::make_unique<rules::BoardModel>(ForBoard(2), random);
        if (c < 0)
            while (!model->IsColorFree(++c)) {
            }
        state.ResumeTiming();
        benchmark::DoNotOptimize(model->PlayColor(c));
    }
}
BENCHMARK(BM_PlayColorMaster)->Unit(benchmark::kMicrosecond);

// The capture pass alone on a full board.
void BM_CapturePass(benchmark::State& state) {
    LcgRandomSource random(42);
    rules::BoardModel model(ForBoard(static_cast<int>(state.range(0))), random);
    const rules::HexGeometry& g = model.geometry();
    const rules::BoardArray a = model.MakeArray();
    for (auto _ : state)
        benchmark::DoNotOptimize(rules::CapturePass(g, a, g.ZoneCell(0), g.ZoneCell(1), a[g.ZoneCell(0)]));
}
BENCHMARK(BM_CapturePass)->Arg(2)->Arg(3)->ArgName("board")->Unit(benchmark::kMicrosecond);

// Island set-up (deal, seeds, growth, pockets) with the generated sections.
void BM_IslandSetUp(benchmark::State& state) {
    const GameKind kind = static_cast<GameKind>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    uint32_t seed = 1;
    for (auto _ : state) {
        LcgRandomSource random(seed++);
        auto model = rules::MakeBoardModel(kind, rules::testing::LevelConfig(level, kind), random);
        benchmark::DoNotOptimize(model->playableTotal());
    }
}
BENCHMARK(BM_IslandSetUp)
    ->ArgsProduct({{1, 2}, {0, 2}})
    ->ArgNames({"kind", "level"})
    ->Unit(benchmark::kMicrosecond);

// A whole computer-against-computer game on master, wave and flips included.
void BM_ComputerGameMaster(benchmark::State& state) {
    uint32_t seed = 1;
    for (auto _ : state) {
        LcgRandomSource random(seed++);
        rules::BoardModel model(ForBoard(2), random);
        model.SetComputer(0, true);
        model.SetComputer(1, true);
        for (int t = 0; t < 200000 && !model.IsGameOver(); ++t) model.Tick();
        benchmark::DoNotOptimize(model.moves());
    }
}
BENCHMARK(BM_ComputerGameMaster)->Unit(benchmark::kMillisecond);

}  // namespace
