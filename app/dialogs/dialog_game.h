#pragma once
// What the dialogs read and change on the game screen: calls only, the state lives behind them. The game
// screen implements ADialogGame itself; start-up points gDialogGame at it and tests put a fake in. Sound
// and music the dialogs reach directly, through gSound and gMusic.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_state.h"

struct TScoreRecord {
    int32_t Score = 0;
    std::string Date, Name, TableId;
};

class ADialogGame {
  public:
    virtual ~ADialogGame() = default;

    // The stored fields: options, kind, level, score, player name.
    virtual TGameState& State() = 0;
    virtual const TGameState& State() const = 0;
    // Player 0 or 1 played by the computer (not saved).
    virtual bool ComputerPlays(int player) const = 0;
    virtual void SetComputerPlays(int player, bool computer) = 0;
    // The game-over dialog, or the table it led to, has closed: the pending new game may be dealt.
    virtual void GameOverClosed() = 0;

    // The score table best first: largest score down, among equal scores the latest added first.
    virtual std::vector<TScoreRecord> ScoresBestFirst() const = 0;
    // One line "date TAB name TAB table-id TAB score".
    virtual void AddScoreRecord(std::string_view line) = 0;
    virtual void RemoveScoreTable(std::string_view tableId) = 0;
    // Everything, the board included.
    virtual bool SaveGame() = 0;
    // The options and scores; the board stored before stays as it was.
    virtual bool SaveOptions() = 0;
    virtual void NewGame() = 0;
    virtual void ApplySettings() = 0;
};

extern ADialogGame* gDialogGame;

// 1 to 12 for the four kinds and three levels.
int GameNumberOf(int gameKind, int level);
