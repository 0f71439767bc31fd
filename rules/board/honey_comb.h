#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/document/config.h"
#include "engine/screen/engine.h"
#include "rules/board/cell.h"
#include "rules/model/board_model.h"

class AClipNum;

// The rules object of one game on the board screen: the board model with its cells shown as clips, the
// twelve colour buttons, the turn marker and the two score counters. The board screen forwards its tick,
// presses, button clicks and mouse moves to it.
class CHoneyComb : protected rules::BoardListener {
  public:
    struct player_zone {
        int player;
        int cell;
    };

    // The picture lists are copied (the pictures stay the caller's). section names the configuration
    // section; players is always 2 (the board has two start cells). A section that cannot make a board
    // leaves the object without cells and says why in ConfigError(). Without a random source the
    // main thread's sequence deals (MainRandom), reseeded from the clock's millisecond.
    CHoneyComb(OEngine* screen, std::vector<OClip*> cellPictures, std::vector<OClip*> miscPictures,
               std::vector<OClip*> buttonPictures, OConfig* config, const std::string& section, int players,
               int markers, bool player0Computer, bool player1Computer, RandomSource* random = nullptr);
    ~CHoneyComb() override;
    CHoneyComb(const CHoneyComb&) = delete;
    CHoneyComb& operator=(const CHoneyComb&) = delete;

    virtual int GetScore() const;
    virtual bool IsGameOver() const;
    virtual void SaveState(OConfig& doc) const;
    // Refuses a damaged document (false, LoadError() says why) and keeps the board as it was.
    virtual bool LoadState(OConfig& doc);
    virtual void Tick();
    virtual bool OnColorButton(OClipControl* button);
    virtual bool OnBoardClick(int x, int y);
    // The control under the pointer (may be null): a colour button previews its colour.
    void PreviewButton(OClipControl* control);
    void PreviewColor(int c);
    bool IsColorFree(int c) const;
    int CountPlayableCells() const;

    bool IndexToColRow(int i, int* col, int* row) const;
    int ColRowToIndex(int col, int row) const;
    double CellX(int col, int row) const;
    double CellY(int col, int row) const;
    bool CellPosition(int i, double* x, double* y) const;
    int CellAtPoint(int x, int y) const;

    void UpdateTurnDisplay();
    void UpdateScoreCounter(int player);
    void ClearCellMarks();

    // Finished moves; a restored game in progress counts as begun, so a new game over it asks first.
    int moves() const;
    bool IsComputer(int player) const;
    void SetComputer(int player, bool on);
    double waveSpeed() const;
    double initialWaveSpeed() const;
    // The board screen sets the wave speed and the initial wave speed together; negative speeds read as 0.
    void SetWaveSpeed(double speed);
    rules::GamePhase phase() const { return model_ ? model_->phase() : rules::GamePhase::AwaitingMove; }
    int currentPlayer() const { return model_ ? model_->currentPlayer() : 0; }

    // Empty when the section made a usable board.
    const std::string& ConfigError() const { return configError_; }
    const std::string& LoadError() const { return loadError_; }
    rules::BoardModel* model() { return model_.get(); }
    const rules::BoardModel* model() const { return model_.get(); }
    // By cell index; null where the hexagon has no cell.
    const std::vector<std::unique_ptr<CCell>>& cells() const { return cells_; }
    const std::vector<OClipButton*>& colorButtons() const { return buttons_; }
    const std::vector<OClip*>& turnMarkers() const { return markers_; }
    AClipNum* scoreCounter(int player) const;
    const std::vector<player_zone>& playerZones() const { return zones_; }

    static constexpr double kCellDepth = -10.0;
    // A move waits this many ticks for running previews to come back to frame 0, then stops them there: a
    // picture whose script never returns to frame 0 must not hold the game for ever.
    static constexpr int kMaxPreviewWaitTicks = 100;
    static constexpr double kButtonDepth = -20.0;

  protected:
    CHoneyComb(OEngine* screen, std::vector<OClip*> cellPictures, std::vector<OClip*> miscPictures,
               std::vector<OClip*> buttonPictures, OConfig* config, const std::string& section, int players,
               int markers, bool player0Computer, bool player1Computer, RandomSource* random,
               rules::GameKind kind);

    void OnSound(int effect) override;
    void OnMoveAnimationStarted() override;
    void OnMoveEnded(int mover) override;
    void OnCellClipsStopped() override { stopClips_ = true; }
    int CellClipFrame(int cell, int flipFrame) const override;

  private:
    void BuildCells();
    void DeleteCells();
    void MirrorCells();
    bool ClipsAtRest() const;
    int ButtonIndex(const OClipControl* control) const;

    OEngine* screen_;
    std::vector<OClip*> cellPictures_, miscPictures_, buttonPictures_;
    OConfig* config_;
    int markerCount_;
    std::unique_ptr<rules::BoardModel> model_;
    std::vector<std::unique_ptr<CCell>> cells_;
    std::vector<player_zone> zones_;
    std::vector<OClip*> markers_;
    std::vector<OClipButton*> buttons_;
    std::vector<std::unique_ptr<AClipNum>> counters_;
    std::string configError_, loadError_;
    bool stopClips_ = false;
    int waitTicks_ = 0;
};
