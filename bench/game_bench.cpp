// The real game screen on the headless back end: what one 30 ms tick costs while the board animates a move
// (the rules object, the clips, the drawing and the copy to the window), in a computer-against-computer game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "app/dialogs/dialog_show.h"
#include "app/dialogs/help_text_wnd.h"
#include "app/game/battle_field.h"
#include "app/game/scratch_program_testing.h"
#include "app/main_window.h"
#include "engine/cipher/keys.h"
#include "platform/events.h"
#include "platform/headless/headless.h"
#include "platform/thread_time.h"
#include "rules/board/honey_comb.h"
#include "toolkit/file_view.h"

namespace {

constexpr int kTickMs = 30;

// The whole program started in a scratch folder that links the generated data.
class RunningGame {
  public:
    // level: 0 novice, 1 expert, 2 master.
    explicit RunningGame(int level, bool demo = true) : program_("game_bench") {
        ok_ = gMainWindow.Create("Glimmerhold", "OMainWindow", 800, 600);
        if (!ok_) return;
        gMainWindow.ShowAndUpdate();
        for (int i = 0; i < 2000 && gActiveScreen.current != gGame; ++i) Tick();
        Tick();
        gGame->Level = level;
        if (demo) gGame->StartDemo(true);
    }
    ~RunningGame() {
        if (!ok_) return;
        platform::Event e;
        e.type = platform::EventType::Close;
        headless::PushEventNow(e);
        gMainWindow.Run();
    }
    bool Ok() const { return ok_ && gGame && gGame->Board(); }
    static void Tick() {
        headless::AdvanceTime(kTickMs);
        platform::Event e;
        while (platform::PollEvent(e)) gMainWindow.HandleEvent(e);
        gMainWindow.OnTick(kTickMs);
    }

  private:
    gameflow::ScratchProgram program_;
    bool ok_ = false;
};

// One step (a tick, a load): its wall time and the main thread's CPU time, in seconds. A step preempted on a
// loaded machine shows in the wall time only.
struct StepTime {
    double wall = 0, cpu = 0;
};
template <class Step>
StepTime Timed(Step step) {
    const double c0 = platform::ThreadCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    step();
    StepTime t;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    t.cpu = platform::ThreadCpuSeconds() - c0;
    return t;
}
StepTime TimedTick() {
    return Timed(RunningGame::Tick);
}

// The step times of a run. Every run of this program reports the same counters, since the CSV reporter takes
// its columns from the first run and stops at a counter it has not seen: p50, p99 and the largest of the
// wall and of the CPU times, prefix_p50_us and so on (0 for a run that timed nothing).
struct StepTimes {
    std::vector<double> wall, cpu;
    void Add(const StepTime& t) {
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
    }
};
void Percentiles(benchmark::State& state, const char* prefix, std::vector<double> samples) {
    if (samples.empty()) samples.push_back(0);
    std::sort(samples.begin(), samples.end());
    const std::string p = prefix;
    state.counters[p + "_p50_us"] = samples[samples.size() / 2] * 1e6;
    state.counters[p + "_p99_us"] = samples[samples.size() * 99 / 100] * 1e6;
    state.counters[p + "_max_us"] = samples.back() * 1e6;
}
void Report(benchmark::State& state, const StepTimes& times) {
    Percentiles(state, "wall", times.wall);
    Percentiles(state, "cpu", times.cpu);
}
void Skip(benchmark::State& state, const char* why) {
    Report(state, {});
    state.SkipWithError(why);
}

// The game's own help read and laid out again in the help dialog's view, with what its layout holds.
void BM_GameHelpLayout(benchmark::State& state) {
    RunningGame game(0);
    auto* help = dynamic_cast<AHelpTextWnd*>(gHelpWnd);
    if (!game.Ok() || !help || !help->view) {
        Skip(state, "the game did not start");
        return;
    }
    StepTimes times;
    for (auto _ : state) times.Add(Timed([&] { help->view->LoadEnciphered("help.dat", kHelpTextKey); }));
    Report(state, times);
    // What the layout holds goes in the label, which every run has.
    const AScrollText& text = *help->view->text;
    size_t words = 0;
    for (const auto& line : text.Lines()) words += line->words.size();
    state.SetLabel("lines=" + std::to_string(text.Lines().size()) + " words=" + std::to_string(words) +
                   " held_KB=" + std::to_string(text.LayoutBytes() / 1024) +
                   " cut=" + (text.LayoutCut() ? "1" : "0"));
}
BENCHMARK(BM_GameHelpLayout)->Unit(benchmark::kMillisecond);

// Manual time: a game at the level (argument) whose iteration times are the ticks that next() runs and picks.
template <class NextTick>
void TimePickedTicks(benchmark::State& state, NextTick next) {
    RunningGame game(static_cast<int>(state.range(0)));
    if (!game.Ok()) {
        Skip(state, "the game did not start");
        return;
    }
    StepTimes times;
    for (auto _ : state) {
        const StepTime t = next();
        times.Add(t);
        state.SetIterationTime(t.wall);
    }
    Report(state, times);
}

// The ticks that run while a move animates.
void BM_GameScreenTickDuringMove(benchmark::State& state) {
    TimePickedTicks(state, [] {
        int guard = 0;
        while (gGame->Board()->phase() == rules::GamePhase::AwaitingMove && ++guard < 10000)
            RunningGame::Tick();
        return TimedTick();
    });
}
BENCHMARK(BM_GameScreenTickDuringMove)
    ->Arg(0)
    ->Arg(2)
    ->ArgName("level")
    ->UseManualTime()
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

// The ticks in which the computer decides and starts its move (decision, capture pass, drawing).
void BM_GameScreenDecisionTick(benchmark::State& state) {
    TimePickedTicks(state, [] {
        StepTime s;
        for (int guard = 0; guard < 10000; ++guard) {
            const bool idle = gGame->Board()->phase() == rules::GamePhase::AwaitingMove;
            s = TimedTick();
            if (idle && gGame->Board()->phase() != rules::GamePhase::AwaitingMove) break;
        }
        return s;
    });
}
BENCHMARK(BM_GameScreenDecisionTick)
    ->Arg(0)
    ->Arg(2)
    ->ArgName("level")
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// A tick while the game screen waits for the human's move: only the turn marker animates.
void BM_GameScreenIdleTick(benchmark::State& state) {
    RunningGame game(0, false);
    if (!game.Ok()) {
        Skip(state, "the game did not start");
        return;
    }
    const auto waiting = [] {
        const CHoneyComb& b = *gGame->Board();
        return gActiveScreen.current == gGame && b.phase() == rules::GamePhase::AwaitingMove &&
               !b.IsComputer(b.currentPlayer());
    };
    for (int guard = 0; guard < 10000 && !waiting(); ++guard) RunningGame::Tick();
    if (!waiting()) {
        Skip(state, "the game does not wait for a move");
        return;
    }
    // Cold (argument 1): between the ticks the caches hold other work, as they do in the game, where the
    // audio thread runs on the same core between two ticks.
    std::vector<uint8_t> other(state.range(0) ? 4u << 20 : 0);
    StepTimes times;
    for (auto _ : state) {
        if (!other.empty()) {
            state.PauseTiming();
            for (size_t i = 0; i < other.size(); i += 64) other[i] = static_cast<uint8_t>(other[i] + 1);
            benchmark::DoNotOptimize(other.data());
            state.ResumeTiming();
        }
        times.Add(TimedTick());
    }
    Report(state, times);
}
BENCHMARK(BM_GameScreenIdleTick)->Arg(0)->Arg(1)->ArgName("cold")->Unit(benchmark::kMicrosecond);

}  // namespace
