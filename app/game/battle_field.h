#pragma once
// The board screen: the game screen's shell plus the rules object of the current game kind and level, its
// cell, marker and colour-button pictures and the game configuration "vrel.cfg".
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/game/game_wnd.h"
#include "engine/document/config.h"

// The configuration document; a folder without it holds no game data.
inline constexpr const char* kConfigFile = "vrel.cfg";

class CHoneyComb;
class OClip;

// Kinds: 0 honeycomb, 1 honeycombex, 2 honeycombdx, 3 honeycombfx. Levels: 0 novice, 1 expert, 2 master.

// The configuration section of a kind and level, e.g. "honeycomb_novice"; out-of-range values take the
// last name ("honeycombfx", "master").
std::string GameKindName(int kind, int level);

class BattleField : public AGameWnd {
  public:
    // Loads the pictures and "vrel.cfg"; a configuration that cannot be read ends the program (FatalExit).
    BattleField(OWindow* window, int x, int y, int width, int height);
    ~BattleField() override;

    // A new rules object for GameKind and Level (both clamped), the previous one deleted. Wave speeds 5.
    void CreateBoard();
    void Tick(int elapsedMs) override;
    OClipControl* OnMouseMove(int x, int y) override;
    OClipControl* OnLButtonDown(int x, int y) override;
    void OnButtonClick(OClipControl* control) override;
    void NewGame() override;
    void StartDemo(bool stash) override;
    void StashGame() override;
    void RestoreStashedGame() override;
    void ApplySettings() override;
    int MovesMade() override;
    // The document and the board together.
    void LoadSettings(bool initial) final;
    bool SaveSettings() final;

    CHoneyComb* Board() const { return board_.get(); }
    // Rules objects made so far; each one in the demonstration is a new game.
    int BoardsDealt() const { return boardsDealt_; }
    OConfig& GameConfig() { return config_; }

  private:
    std::vector<OClip*> LevelCellPictures(int level) const;

    std::vector<std::unique_ptr<OClip>> cellPictures_;    // rules::kCellPictures per level, subset 1 first
    std::vector<std::unique_ptr<OClip>> miscPictures_;    // turn marker, counter digits
    std::vector<std::unique_ptr<OClip>> buttonPictures_;  // one per colour
    std::unique_ptr<CHoneyComb> board_;
    OConfig config_;
    OConfig demoStash_;
    int boardsDealt_ = 0;
    // Problems of configuration sections already reported in this run: each is told once, not at every deal.
    std::set<std::string> reportedSectionErrors_;
};

// The one board screen; null before start-up and after shutdown.
extern BattleField* gGame;
