#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/random/random_source.h"
#include "engine/sound/effect_ids.h"
#include "rules/model/board_array.h"
#include "rules/model/board_config.h"
#include "rules/model/cell_state.h"
#include "rules/model/computer.h"
#include "rules/model/flood.h"
#include "rules/model/hex_geometry.h"
#include "rules/model/key_value_store.h"
#include "rules/model/saved_board.h"
#include "rules/model/wave.h"

namespace rules {

// What the board is doing between ticks. A saved board stores the number under "xgame.state".
enum class GamePhase : int { AwaitingMove = 0, MoveWave = 1, IslandStep = 2 };

// What the presentation layer hears of the model: it plays sounds, puts frame actions on the cell clips and
// refreshes counters, marker and buttons. Cell pictures it mirrors from the cells' CellState.
class BoardListener {
  public:
    virtual ~BoardListener() = default;
    virtual void OnSound(int /*effect*/) {}
    // A move animation starts: every cell clip gets the stop action on frame 0.
    virtual void OnMoveAnimationStarted() {}
    // A move ended: the mover's counter shows its territory, the turn passed (turn display, redraw).
    virtual void OnMoveEnded(int /*mover*/) {}
    // An island step began (state 2).
    virtual void OnIslandAnimationStarted() {}
    // Every mark was cleared through ClearCellMarks: the cell clips stop where they are.
    virtual void OnCellClipsStopped() {}
    // The frame the cell's clip shows; a hover preview may have run it away from the flip's frame.
    virtual int CellClipFrame(int /*cell*/, int flipFrame) const { return flipFrame; }
};

namespace testing {
struct BoardAccess;
}  // namespace testing

// The rules object of one game without any picture: the cells as data, the moves, captures, wave, turns,
// end and score, the computer, save and restore. Variants override the virtual operations.
class BoardModel {
  public:
    // Deals a fresh board. The configuration must pass ValidateBoardShape (throws std::invalid_argument).
    BoardModel(const BoardConfig& config, RandomSource& random, GameKind kind = GameKind::Plain);
    virtual ~BoardModel() = default;
    BoardModel(const BoardModel&) = delete;
    BoardModel& operator=(const BoardModel&) = delete;

    GameKind kind() const { return kind_; }
    const HexGeometry& geometry() const { return geometry_; }
    const BoardConfig& config() const { return config_; }
    int colors() const { return colors_; }
    int islandColor() const { return colors_; }
    const std::vector<CellState>& cells() const { return cells_; }
    bool HasCell(int i) const { return geometry_.InHexagon(i); }
    int ColorAt(int i) const { return HasCell(i) ? cells_[i].colour : -1; }
    GamePhase phase() const { return phase_; }
    int moves() const { return moves_; }
    // A game in progress: a move was finished, or the board came back from a saved game.
    bool HasBegun() const { return moves_ > 0 || restored_; }
    int currentPlayer() const { return currentPlayer_; }
    bool IsComputer(int player) const { return computer_[player & 1]; }
    void SetComputer(int player, bool on) { computer_[player & 1] = on; }
    int playableTotal() const { return playableTotal_; }
    const Thresholds& thresholds() const { return thresholds_; }
    const Wave& wave() const { return wave_; }
    double initialWaveSpeed() const { return initialWaveSpeed_; }
    void SetWaveSpeed(double speed);
    bool waitFlag() const { return waitFlag_; }
    // Set-up problem (a section whose islands could not be placed); empty when the board is usable.
    const std::string& setupError() const { return setupError_; }

    void SetListener(BoardListener* listener) { listener_ = listener; }
    void SetPictureFrames(const PictureFrames& frames) { frames_ = frames; }

    // The integer board array: colour per index, -1 where there is no cell.
    BoardArray MakeArray() const;
    bool IsColorFree(int c) const;
    int TerritorySize(int player) const;
    virtual int CountPlayableCells() const;
    virtual bool IsGameOver() const;
    int GetScore() const;

    // Input; each acts only while idle on a human's turn. Return whether a colour was played.
    virtual bool OnBoardClick(int x, int y);
    bool OnColorButton(int button);
    // The sound it asked for: kSoundRefused for a colour that is not free.
    int PlayColor(int c);
    // Cells that playing c would absorb (captures are not shown); empty unless idle.
    std::vector<bool> PreviewCells(int c) const;

    // One 30 ms tick. clipsAtRest tells whether every cell clip is stopped (no hover preview runs).
    virtual void Tick(bool clipsAtRest = true);
    void MakeComputerMove();
    ComputerChoice ChooseComputerColor();

    virtual void SaveState(KeyValueStore& doc) const;
    // Validates everything first; on a refusal the board is left as it was and false comes back.
    bool LoadState(const KeyValueStore& doc, std::string* error = nullptr);

  protected:
    virtual void StepMoveAnimation(bool clipsAtRest);
    virtual void StepIslandAnimation() {}
    virtual void CaptureEnclosedRegions(int c);
    virtual void ShowTerritories();
    // Floods from s (not given to set) over the cells of colour `from`, only the unmarked ones when told;
    // set must recolour or mark each cell it gets.
    template <class Set>
    void FloodCells(int s, int from, bool unmarkedOnly, Set&& set) {
        Flood(geometry_, s, [&](int n) {
            if (cells_[n].colour != from || (unmarkedOnly && cells_[n].mark)) return false;
            set(n);
            return true;
        });
    }
    // Extra keys after the base ones, and their restore (already validated).
    virtual void ApplySaved(const SavedBoard& saved) { (void)saved; }
    virtual void SaveExtras(SavedBoard& saved) const { (void)saved; }
    // The count of finished moves a saved board keeps (the section's S caps it).
    virtual int SkipsLimit() const { return 0; }
    virtual bool IslandWalls() const { return false; }

    // Marks cell i and starts its flip to colour c, showing picture c + pictureOffset (the territory look,
    // or 0 for the plain look of a changing island).
    void StartCellChange(int i, int c, int pictureOffset);
    void SetCellColor(int i, int c);
    void SetCellColorNow(int i, int c);
    // The region of s takes colour c with flips to picture c + pictureOffset; then the region of c that now
    // holds s (its old cells and every region of c they touch) is marked and flips to that picture.
    void RecolorRegion(int s, int c, int pictureOffset);
    void MarkNewRegion(int s, int pictureOffset);
    // One step of an island animation: every cell whose `running` flag is set advances its flip; when there
    // is none, the animation ends and the marks are cleared.
    void StepIslandCells(bool CellState::*running);
    void ShowTerritory(int s);
    void RecolorRegionNow(int s, int c);
    void ClearCellMarks();
    void StartMoveAnimation();
    void NextPlayer();
    void RecountPlayable(bool thresholdsToo);
    BoardArray ArrayWithWalls() const;

    // Island set-up shared by the variants: seeds of a free colour within radius of the centre, drawn with a
    // bound on the draws; false when they cannot be found.
    bool DrawSeeds(int count, double radius, std::vector<int>& seeds);
    // Grows the seed regions at the deal to the landmass target; false when the bound is hit.
    bool GrowSeedsAtDeal(const std::vector<int>& seeds, int target);
    void FillPocketsNow(int color);
    void Redeal();

    RandomSource& random_;
    BoardListener* listener_ = nullptr;
    BoardConfig config_;
    GameKind kind_;
    HexGeometry geometry_;
    int colors_ = 0;
    std::vector<CellState> cells_;
    PictureFrames frames_;
    GamePhase phase_ = GamePhase::AwaitingMove;
    int moves_ = 0;
    bool restored_ = false;
    int currentPlayer_ = 0;
    bool computer_[2] = {false, true};
    Wave wave_;
    double initialWaveSpeed_ = kInitialWaveSpeed;
    bool waitFlag_ = false;
    int playableTotal_ = 0;
    Thresholds thresholds_;
    std::string setupError_;
    ComputerPlayer computerPlayer_;

    friend struct testing::BoardAccess;
};

// Makes the model of a game kind (the plain board or one of the island variants).
std::unique_ptr<BoardModel> MakeBoardModel(GameKind kind, const BoardConfig& config, RandomSource& random);

}  // namespace rules
