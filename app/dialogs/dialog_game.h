#pragma once
// What the dialogs read and write on the game screen. The game screen implements ADialogGame itself, so its
// fields are the ones the dialogs change; start-up points gDialogGame at it and tests put a fake in. Sound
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

class ADialogGame : public TGameState {
  public:
    virtual ~ADialogGame() = default;

    // The score table best first: largest score down, among equal scores the latest added first.
    virtual std::vector<TScoreRecord> ScoresBestFirst() const;
    // One line "date TAB name TAB table-id TAB score".
    virtual void AddScoreRecord(std::string_view line);
    virtual void RemoveScoreTable(std::string_view tableId);
    // The virtual save (the board screen's, which also stores the board).
    virtual bool SaveSettings() = 0;
    // The game screen's own save, without the board.
    virtual bool SaveOwnSettings() = 0;
    virtual void NewGame() = 0;
    virtual void ApplySettings() = 0;

    // Player 0 / player 1 played by the computer (not saved).
    bool Player1Computer = false;
    bool Player2Computer = true;
    // The game-over dialog was opened for the finished game; blocks the pending new game.
    bool GameOverShown = false;
};

extern ADialogGame* gDialogGame;

// Table id text of a game kind and level: kind * 100 + level.
std::string TableIdOf(int gameKind, int level);
// 1 to 12 for the four kinds and three levels.
int GameNumberOf(int gameKind, int level);
// Keeps the characters the name field lets through (32 to 126): a TAB, LF or CR would split a record line.
std::string FilterNameChars(std::string_view name);
// Characters the game-over dialog's name field holds at most.
inline constexpr int kNameFieldLength = 50;
