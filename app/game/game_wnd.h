#pragma once
// The shell of the 800 x 600 game screen: background, tool buttons, the kind and level indicators, the
// window drag strip, the new-game flow, the demonstration and the state document. Its only instance is the
// board screen (BattleField), which fills in the hooks.
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/app_globals.h"
#include "app/dialogs/dialog_game.h"
#include "engine/screen/engine.h"
#include "platform/screen_size.h"

class OClipButton;

// The kind to apply when the new-game confirmation is answered Yes.
extern int gPendingGameKind;

class AGameWnd : public OEngine, public TGameState, public ADialogGame {
  public:
    // Touches no file: the board screen first makes sure the game's data is there (ReadAndRewriteSettings).
    AGameWnd(OWindow* window, int x, int y, int width, int height);
    ~AGameWnd() override;

    // Called once by the start-up: builds the screen and loads the document again (the board's load).
    virtual void Start();
    virtual void BuildScreen();
    void NewGame() override;
    virtual void StartDemo(bool stash);
    virtual void StopDemo(bool restore);
    // The game-over dialog, then GameOverShown.
    virtual void GameOver();

    // What the dialogs reach. SaveGame is the virtual SaveSettings, to which the board screen adds the
    // board; SaveOptions writes the document alone (the game stored in it stays as it was).
    TGameState& State() override { return *this; }
    const TGameState& State() const override { return *this; }
    bool ComputerPlays(int player) const override { return player == 0 ? Player1Computer : Player2Computer; }
    void SetComputerPlays(int player, bool computer) override;
    void GameOverClosed() override { GameOverShown = false; }
    std::vector<TScoreRecord> ScoresBestFirst() const override;
    void AddScoreRecord(std::string_view line) override;
    void RemoveScoreTable(std::string_view tableId) override;
    bool SaveGame() override { return SaveSettings(); }
    bool SaveOptions() override { return WriteDocument(); }

    // Hooks only the board screen fills.
    virtual void StashGame() {}
    virtual void RestoreStashedGame() {}
    void ApplySettings() override {}
    virtual int MovesMade() { return 0; }

    void Tick(int elapsedMs) override;
    OClipControl* OnMouseMove(int x, int y) override;
    OClipControl* OnRButtonDown(int x, int y) override;
    OClipControl* OnLButtonDown(int x, int y) override;
    OClipControl* OnLButtonUp(int x, int y) override;
    int OnKeyDown(int key, int mods) override;
    void OnButtonClick(OClipControl* control) override;
    void OnChildClosed(OEngine* child, int result) override;
    bool Show(OEngine** slot) override;

    bool DemoMode = false;
    // Player 0 / player 1 played by the computer (not saved).
    bool Player1Computer = false;
    bool Player2Computer = true;
    // The game-over dialog was opened for the finished game; blocks the pending new game.
    bool GameOverShown = false;

    // The tool buttons (owned by the clip list), in the order of adding.
    OClipButton* homeLinkButton = nullptr;
    OClipButton* newGameButton = nullptr;
    OClipButton* optionsButton = nullptr;
    OClipButton* top10Button = nullptr;
    OClipButton* homeLink2Button = nullptr;
    OClipButton* demoButton = nullptr;
    OClipButton* pickGameButton = nullptr;
    OClipButton* promoLinkButton = nullptr;
    OClipButton* helpButton = nullptr;
    OClipButton* minimiseButton = nullptr;
    OClipButton* fullScreenButton = nullptr;
    OClipButton* exitButton = nullptr;
    OClip* leftDemoLabel = nullptr;
    OClip* rightDemoLabel = nullptr;
    OClip* kindIndicator = nullptr;
    OClip* background = nullptr;
    OClip* levelIndicator = nullptr;

    // The top strip that drags the window: presses with y <= this and x <= kDragStripRight.
    static constexpr int kDragStripBottom = 10;
    static constexpr int kDragStripRight = platform::kScreenWidth;
    static constexpr int kBlinkMs = 600;

  protected:
    // Reads and rewrites the state document alone (there is no board yet).
    void ReadAndRewriteSettings();
    void ShowKindIndicator();
    // Before a dialog that ends the demonstration opens: the game set aside comes back under it.
    void EndDemoUnderDialog();
    bool dragging_ = false;
    int dragX_ = 0, dragY_ = 0;
    // Milliseconds gathered for the blink of the demo labels.
    int blinkTimer_ = 0;
};
