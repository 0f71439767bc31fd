// The whole program in the demonstration, game after game over every game kind and level: every game ends
// within its tick bound, the screen never leaves the demonstration, and resident memory stays flat after a
// warm-up. The number of games comes from GH_SOAK_GAMES (the long run sets 10000).
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/game/game_flow_testing.h"

#if defined(__SANITIZE_ADDRESS__)
#define GH_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GH_SOAK_ASAN 1
#endif
#endif

namespace {

using gameflow::GameFlow;

// Under AddressSanitizer a game is some twenty times slower: one round of every kind and level.
#ifdef GH_SOAK_ASAN
constexpr int kDefaultGames = 12;
#else
constexpr int kDefaultGames = 200;
#endif
// A demonstration game takes a few hundred ticks; one that passes this is stuck.
constexpr int kMaxTicksPerGame = 20000;
constexpr long kMaxGrowthBytes = 2L << 20;
constexpr int kKinds = rules::kGameKindCount * rules::kLevelCount;

int SoakGames() {
    const char* v = std::getenv("GH_SOAK_GAMES");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : kDefaultGames;
}

// Resident bytes from /proc/self/statm; -1 where the system has no such file.
long ResidentBytes() {
    std::ifstream in("/proc/self/statm");
    long size = 0, resident = 0;
    if (!(in >> size >> resident)) return -1;
    return resident * ::sysconf(_SC_PAGESIZE);
}

class GameSoak : public GameFlow {
  protected:
    // Game i is played at kind i % 4 and level (i / 4) % 3, so every twelve games cover them all.
    static void PlanGame(int i) {
        gGame->GameKind = i % rules::kGameKindCount;
        gGame->Level = (i / rules::kGameKindCount) % rules::kLevelCount;
    }
};

TEST_F(GameSoak, DemonstrationGamesOverEveryKindAndLevel) {
    const int games = SoakGames();
    // Enough games that every kind and level has been dealt and the allocator has settled.
    const int warmUp = std::min(games / 4, 4 * kKinds);
    Start();
    PlanGame(0);
    Click(gGame->demoButton);
    ASSERT_TRUE(gGame->DemoMode);
    PlanGame(1);  // the board after this one

    std::array<int, kKinds> played{};
    long baseline = -1, peakGrowth = 0;
    long long totalTicks = 0;
    int finished = 0, ticks = 0, dealt = gGame->BoardsDealt();
    const auto t0 = std::chrono::steady_clock::now();
    while (finished < games) {
        // The kind the current board was dealt with.
        const int kind = finished % rules::kGameKindCount,
                  level = (finished / rules::kGameKindCount) % rules::kLevelCount;
        ASSERT_EQ(static_cast<int>(gGame->Board()->model()->kind()), kind) << "game " << finished;
        ASSERT_TRUE(gGame->Board()->ConfigError().empty()) << gGame->Board()->ConfigError();
        Tick();
        ++ticks;
        ASSERT_TRUE(gGame->DemoMode) << "game " << finished;
        ASSERT_EQ(gActiveScreen.current, gGame) << "game " << finished;
        const int moves = gGame->MovesMade();
        if (gGame->BoardsDealt() != dealt) {
            // The game ended and the next board was dealt in the same tick.
            ASSERT_EQ(gGame->BoardsDealt(), dealt + 1) << "game " << finished;
            dealt = gGame->BoardsDealt();
            // A board must leave something to play (the next check of its kind would also catch it).
            ASSERT_FALSE(gGame->Board()->IsGameOver()) << "game " << finished + 1 << " is over when dealt";
            ++played[kind * rules::kLevelCount + level];
            ++finished;
            totalTicks += ticks;
            ticks = 0;
            PlanGame(finished + 1);
            // The back end's records are the test's, not the game's.
            headless::ClearSoundCalls();
            headless::ClearSequencerCommands();
            const long rss = ResidentBytes();
            if (finished == warmUp) baseline = rss;
            if (baseline >= 0 && rss >= 0) peakGrowth = std::max(peakGrowth, rss - baseline);
        }
        ASSERT_LT(ticks, kMaxTicksPerGame) << "game " << finished << " (kind " << kind << ", level " << level
                                           << ") does not end; moves " << moves;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const long endGrowth = baseline >= 0 ? ResidentBytes() - baseline : 0;

    if (games >= kKinds) {
        for (int i = 0; i < kKinds; ++i)
            EXPECT_GT(played[i], 0) << "kind " << i / rules::kLevelCount << " level "
                                    << i % rules::kLevelCount;
    }
    std::printf(
        "soak: %d games in %.1f s, %.1f games/s, %.0f ticks a game; resident growth after %d games: "
        "%ld KiB at the end, %ld KiB at most (of %ld KiB)\n",
        games, seconds, games / seconds, static_cast<double>(totalTicks) / games, warmUp, endGrowth / 1024,
        peakGrowth / 1024, baseline / 1024);
    RecordProperty("games", games);
    RecordProperty("games_per_second", std::to_string(games / seconds));
    RecordProperty("rss_growth_kib", std::to_string(peakGrowth / 1024));
#ifndef GH_SOAK_ASAN
    if (baseline >= 0) {
        EXPECT_LT(peakGrowth, kMaxGrowthBytes) << "resident memory grows";
    }
#endif
    // The demonstration ends on a key and the program shuts down cleanly (LeakSanitizer checks the rest).
    Send(platform::EventType::KeyDown, 0, 0, 'A');
    Tick();
    EXPECT_FALSE(gGame->DemoMode);
    EXPECT_EQ(Close(), 0);
}

}  // namespace
