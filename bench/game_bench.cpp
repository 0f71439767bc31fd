// The real game screen on the headless back end: what one 30 ms tick costs while the board animates a move
// (the rules object, the clips, the drawing and the copy to the window), in a computer-against-computer game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "app/dialogs/help_text_wnd.h"
#include "app/game/battle_field.h"
#include "app/game/dialog_show.h"
#include "app/game/scratch_program.h"
#include "app/main_window.h"
#include "platform/events.h"
#include "platform/headless/headless.h"
#include "engine/cipher/keys.h"
#include "rules/board/honey_comb.h"
#include "toolkit/file_view.h"

namespace {

constexpr int kTickMs = 30;

// The whole program started in a scratch folder that links the generated data.
class RunningGame {
  public:
    // level: 0 novice, 1 expert, 2 master.
    explicit RunningGame(int level) : program_("game_bench") {
        ok_ = gMainWindow.Create("Glimmerhold", "OMainWindow", 800, 600);
        if (!ok_) return;
        gMainWindow.ShowAndUpdate();
        for (int i = 0; i < 2000 && gActiveScreen.current != gGame; ++i) Tick();
        Tick();
        gGame->Level = level;
        gGame->StartDemo(true);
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

// The game's own help read and laid out again in the help dialog's view, with what its layout holds.
void BM_GameHelpLayout(benchmark::State& state) {
    RunningGame game(0);
    auto* help = dynamic_cast<AHelpTextWnd*>(gHelpWnd);
    if (!game.Ok() || !help || !help->view) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) help->view->LoadEnciphered("help.dat", kHelpTextKey);
    const AScrollText& text = *help->view->text;
    size_t words = 0;
    for (const auto& line : text.Lines()) words += line->words.size();
    state.counters["lines"] = static_cast<double>(text.Lines().size());
    state.counters["words"] = static_cast<double>(words);
    state.counters["held_KB"] = static_cast<double>(text.LayoutBytes()) / 1024;
    state.counters["cut"] = text.LayoutCut() ? 1 : 0;
}
BENCHMARK(BM_GameHelpLayout)->Unit(benchmark::kMillisecond);

// One tick and its wall time in seconds.
double TimedTick() {
    const auto t0 = std::chrono::steady_clock::now();
    RunningGame::Tick();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Manual time: a game at the level (argument) whose iteration times are the ticks that next() runs and picks.
template <class NextTick>
void TimePickedTicks(benchmark::State& state, NextTick next) {
    RunningGame game(static_cast<int>(state.range(0)));
    if (!game.Ok()) {
        state.SkipWithError("the game did not start");
        return;
    }
    double worst = 0;
    for (auto _ : state) {
        const double s = next();
        worst = std::max(worst, s);
        state.SetIterationTime(s);
    }
    state.counters["worst_us"] = worst * 1e6;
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
        double s = 0;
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

}  // namespace
