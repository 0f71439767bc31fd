#pragma once
// What the dialogs read and write on the game screen, and the openers they call. The game screen (or an
// adapter over it) implements ADialogGame and start-up points gDialogGame at it; tests put a fake in.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class OEngine;

// Shared flags, defined with the game's other globals.
extern uint8_t gNewGameNeeded;
extern uint8_t gMusicEnabled;

struct TScoreRecord {
    int32_t Score = 0;
    std::string Date, Name, TableId;
};

class ADialogGame {
  public:
    static constexpr int kRandomTrack = -999999;

    virtual ~ADialogGame() = default;

    // The score table best first: largest score down, among equal scores the latest added first.
    virtual std::vector<TScoreRecord> ScoresBestFirst() const = 0;
    // One line "date TAB name TAB table-id TAB score".
    virtual void AddScoreRecord(std::string_view line) = 0;
    virtual void RemoveScoreTable(std::string_view tableId) = 0;
    // The virtual save (the board screen's, which also stores the board).
    virtual bool SaveSettings() = 0;
    // The game screen's own save, without the board.
    virtual bool SaveOwnSettings() = 0;
    virtual void NewGame() = 0;
    virtual void ApplySettings() = 0;

    // Sound: -1 for a line without a volume control; setting -1 changes nothing.
    virtual int EffectVolume() = 0;
    virtual void SetEffectVolume(int volume) = 0;
    virtual bool EffectsEnabled() = 0;
    virtual void SetEffectsEnabled(bool on) = 0;
    virtual int MusicVolume() = 0;
    virtual void SetMusicVolume(int volume) = 0;
    virtual void PlayMusic(int index) = 0;
    virtual void StopMusic() = 0;

    int Score = 0;
    int GameKind = 0;
    int Level = 0;
    int GameSpeed = 2;
    bool SoundOn = true;
    bool Autosave = false;
    std::string PlayerName;
    bool Player1Computer = false;
    bool Player2Computer = true;
    bool GameOverShown = false;
};

extern ADialogGame* gDialogGame;

// The show functions the dialogs open each other with; empty ones do nothing.
struct TDialogOpeners {
    std::function<void()> showTop10, showClearTop10, showRestart, showPlayers;
};
extern TDialogOpeners gDialogOpeners;

// Table id text of a game kind and level: kind * 100 + level.
std::string TableIdOf(int gameKind, int level);
// 1 to 12 for the four kinds and three levels.
int GameNumberOf(int gameKind, int level);
// Keeps the characters the name field lets through (32 to 127): a TAB, LF or CR would split a record line.
std::string FilterNameChars(std::string_view name);
