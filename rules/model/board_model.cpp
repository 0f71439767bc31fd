/*
 * Keeps one game's board as per-cell state and moves it through three phases: idle, move wave and
 * island step. A move enters through a click, a colour button or the computer. All three go
 * through PlayColor, which recolours the mover's region, captures enclosed pockets and starts the
 * wave. Tick then advances the flips cell by cell until no cell stays marked, and after that the
 * turn passes. The cell `mark` flag is the shared state: floods set it on the cells they change,
 * the wave ticks only marked cells, and ClearCellMarks resets it and tells the listener. Save and
 * load go through a SavedBoard, and virtual hooks let island variants add keys, walls and their
 * own animation.
 */
#include "rules/model/board_model.h"

#include <cmath>
#include <stdexcept>

#include "rules/model/changing_island_board.h"
#include "rules/model/fixed_island_board.h"
#include "rules/model/growing_island_board.h"

namespace rules {
namespace {
// The number of players; NextPlayer cycles the turn 0, 1, 0 with it.
constexpr int kPlayers = 2;
}  // namespace

// Validation runs before anything reads the sizes, so a bad configuration throws
// std::invalid_argument before any geometry or cells are built. Every picture gets 8 frames until
// SetPictureFrames replaces them.
BoardModel::BoardModel(const BoardConfig& config, RandomSource& random, GameKind kind)
    : random_(random), config_(config), kind_(kind) {
    const std::string problem = ValidateBoardShape(config, kind);
    if (!problem.empty()) throw std::invalid_argument(problem);
    geometry_ = HexGeometry(config.width, config.height, config.left, config.top, config.gridWidth,
                            config.gridHeight, config.cellWidth, config.cellHeight);
    colors_ = config.colors;
    frames_.fill(8);
    Redeal();
}

// Each hexagon cell draws a random colour and shows the matching plain picture; cells outside the
// hexagon keep a default CellState. currentClip takes the incremented clonesMade counter.
void BoardModel::Redeal() {
    cells_.assign(geometry_.size(), CellState{});
    for (int i = 0; i < geometry_.size(); ++i) {
        if (!geometry_.InHexagon(i)) continue;
        CellState& cell = cells_[i];
        cell.colour = random_.Draw(colors_);
        cell.picture = cell.colour;
        cell.currentClip = ++cell.clonesMade;
    }
    currentPlayer_ = 0;
    phase_ = GamePhase::AwaitingMove;
    // The base count and look, also when a variant deals again.
    playableTotal_ = geometry_.CellCount();
    thresholds_ = Thresholds::For(playableTotal_);
    // The call is qualified, so the base version runs even when a variant overrides
    // ShowTerritories. A variant's own version runs only where it is called virtually, as in
    // LoadState.
    BoardModel::ShowTerritories();
    ClearCellMarks();
}

void BoardModel::SetWaveSpeed(double speed) {
    // A negative speed would hold the wave back until the acceleration caught up.
    initialWaveSpeed_ = speed < 0 ? 0 : speed;
    wave_.speed = initialWaveSpeed_;
}

// Cells outside the hexagon stay kNoCell, so helpers working on the array see only the playable
// shape.
BoardArray BoardModel::MakeArray() const {
    BoardArray a(geometry_.size(), kNoCell);
    for (int i = 0; i < geometry_.size(); ++i)
        if (geometry_.InHexagon(i)) a[i] = cells_[i].colour;
    return a;
}

BoardArray BoardModel::ArrayWithWalls() const {
    BoardArray a = MakeArray();
    // Only variants that turn IslandWalls on get the walled array; it feeds both capture passes.
    return IslandWalls() ? WithWalls(a, colors_) : a;
}

// A colour is free when neither player's start cell holds it. This forbids playing either
// territory's current colour.
bool BoardModel::IsColorFree(int c) const {
    for (int p = 0; p < kPlayers; ++p)
        if (cells_[geometry_.ZoneCell(p)].colour == c) return false;
    return true;
}

// Counts on a fresh array, so the result never depends on an earlier count.
int BoardModel::TerritorySize(int player) const {
    BoardArray a = MakeArray();
    return CountRegion(geometry_, a, geometry_.ZoneCell(player));
}

int BoardModel::CountPlayableCells() const {
    return geometry_.CellCount();
}

// Refreshes the total that the end check compares against. The thresholds follow only when asked,
// so a caller can change the total and keep the thresholds.
void BoardModel::RecountPlayable(bool thresholdsToo) {
    playableTotal_ = CountPlayableCells();
    if (thresholdsToo) thresholds_ = Thresholds::For(playableTotal_);
}

bool BoardModel::IsGameOver() const {
    // The game is never reported over while a wave or island step runs.
    if (phase_ != GamePhase::AwaitingMove) return false;
    BoardArray a = MakeArray();
    int sum = 0;
    // CountRegion writes into the array it counts. When both start cells share one region, the
    // second count adds nothing, so the tests' 18-cell shared region stays below a 19-cell total.
    for (int p = 0; p < kPlayers; ++p) sum += CountRegion(geometry_, a, geometry_.ZoneCell(p));
    // At least, not exactly: a territory that outgrew a stale total must still end the game.
    return sum >= playableTotal_;
}

int BoardModel::GetScore() const {
    BoardArray a = MakeArray();
    const int p0 = CountRegion(geometry_, a, geometry_.ZoneCell(0));
    const int p1 = CountRegion(geometry_, a, geometry_.ZoneCell(1));
    // With one computer player the score is the human's territory. With two computers player 0's
    // territory counts, and with two humans the larger one does. Example: territories 7 and 12
    // score 12 for two humans and 7 when only player 1 is the computer.
    if (computer_[1]) return p0;
    if (computer_[0]) return p1;
    return p0 > p1 ? p0 : p1;
}

bool BoardModel::OnBoardClick(int x, int y) {
    // Input is ignored during any animation and whenever the computer holds the turn.
    if (phase_ != GamePhase::AwaitingMove || computer_[currentPlayer_]) return false;
    const int i = geometry_.CellAtPoint(x, y);
    if (i < 0) return false;
    // With walls on, a cell of the island colour (index colors_ or above) cannot be played.
    if (IslandWalls() && cells_[i].colour >= colors_) return false;
    // Clicking a cell plays that cell's colour; the refusal sound is the only failure result.
    return PlayColor(cells_[i].colour) != kSoundRefused;
}

bool BoardModel::OnColorButton(int button) {
    if (phase_ != GamePhase::AwaitingMove || computer_[currentPlayer_]) return false;
    // Buttons at 2 * kButtonPictures or beyond are ignored. The rest wrap modulo the colour count,
    // so with 6 colours button 11 plays colour 5.
    if (button < 0 || button >= 2 * kButtonPictures) return false;
    return PlayColor(button % colors_) != kSoundRefused;
}

int BoardModel::PlayColor(int c) {
    // Out-of-range colours and either player's current colour are refused with a sound and change
    // nothing, so the turn stays.
    if (c < 0 || c >= colors_ || !IsColorFree(c)) {
        if (listener_) listener_->OnSound(kSoundRefused);
        return kSoundRefused;
    }
    const int sound = currentPlayer_ == 0 ? kSoundMovePlayer0 : kSoundMovePlayer1;
    if (listener_) listener_->OnSound(sound);
    // The order matters. Captures must be found while the phase is still AwaitingMove, because
    // CaptureEnclosedRegions returns otherwise. The wave starts only after every flip has been
    // started and marked, since it ticks only marked cells.
    RecolorRegion(geometry_.ZoneCell(currentPlayer_), c, kTerritoryPictureOffset);
    CaptureEnclosedRegions(c);
    StartMoveAnimation();
    return sound;
}

void BoardModel::StartCellChange(int i, int c, int pictureOffset) {
    cells_[i].mark = true;
    cells_[i].StartChange(c + pictureOffset, c);
}

void BoardModel::SetCellColor(int i, int c) {
    StartCellChange(i, c, kTerritoryPictureOffset);
}

// Like SetCellColor, but uses ChangeNow instead of StartChange; the instant paths ShowTerritory
// and RecolorRegionNow call it.
void BoardModel::SetCellColorNow(int i, int c) {
    cells_[i].mark = true;
    cells_[i].ChangeNow(c + kTerritoryPictureOffset, c);
}

// Playing the region's current colour again does nothing.
void BoardModel::RecolorRegion(int s, int c, int pictureOffset) {
    const int old = cells_[s].colour;
    if (old == c) return;
    StartCellChange(s, c, pictureOffset);
    // The flips start in the flood's order, which the animation shows.
    FloodCells(s, old, false, [&](int n) { StartCellChange(n, c, pictureOffset); });
    // Only the marks: flips started before (by an earlier island of the same change) keep running.
    for (CellState& cell : cells_) cell.mark = false;
    // MarkNewRegion then floods colour c from s, so cells absorbed from neighbouring regions of c
    // are marked and flip too.
    MarkNewRegion(s, pictureOffset);
}

void BoardModel::MarkNewRegion(int s, int pictureOffset) {
    const int c = cells_[s].colour;
    StartCellChange(s, c, pictureOffset);
    // StartCellChange marks each cell as it is reached, so unmarkedOnly keeps the flood from
    // revisiting cells.
    FloodCells(s, c, true, [&](int n) { StartCellChange(n, c, pictureOffset); });
}

void BoardModel::StepIslandCells(bool CellState::*running) {
    bool any = false;
    for (int i = 0; i < geometry_.size(); ++i) {
        if (!geometry_.InHexagon(i) || !(cells_[i].*running)) continue;
        any = true;
        cells_[i].Tick(CellState::kPeriod, frames_);
    }
    if (!any) {
        phase_ = GamePhase::AwaitingMove;
        ClearCellMarks();
    }
}

// Gives the region of s the territory look at once, then clears every mark.
void BoardModel::ShowTerritory(int s) {
    const int c = cells_[s].colour;
    SetCellColorNow(s, c);
    FloodCells(s, c, true, [&](int n) { SetCellColorNow(n, c); });
    ClearCellMarks();
}

// Instant counterpart of RecolorRegion, used at the deal by GrowSeedsAtDeal. No animation phase is
// entered, and every mark is cleared before it returns.
void BoardModel::RecolorRegionNow(int s, int c) {
    const int old = cells_[s].colour;
    if (old == c) return;
    SetCellColor(s, c);
    FloodCells(s, old, false, [&](int n) { SetCellColorNow(n, c); });
    ShowTerritory(s);
    ClearCellMarks();
}

void BoardModel::ClearCellMarks() {
    for (CellState& cell : cells_) cell.mark = false;
    if (listener_) listener_->OnCellClipsStopped();
}

void BoardModel::ShowTerritories() {
    for (int p = 0; p < kPlayers; ++p) ShowTerritory(geometry_.ZoneCell(p));
}

void BoardModel::CaptureEnclosedRegions(int c) {
    if (phase_ != GamePhase::AwaitingMove) return;
    // The pass gets the mover's start cell and the opponent's. Cells it reports as kCaptured join
    // the mover with animated flips, so they are marked and the wave carries them.
    const BoardArray a = CapturePass(geometry_, ArrayWithWalls(), geometry_.ZoneCell(currentPlayer_),
                                     geometry_.ZoneCell(1 - currentPlayer_), c);
    for (int i = 0; i < geometry_.size(); ++i)
        if (a[i] == kCaptured) SetCellColor(i, c);
}

void BoardModel::FillPocketsNow(int color) {
    if (phase_ != GamePhase::AwaitingMove) return;
    // Unlike a move's capture, pockets here are judged against both start cells and filled at once
    // without marks, so no wave follows.
    const BoardArray a =
        CapturePass(geometry_, ArrayWithWalls(), geometry_.ZoneCell(0), geometry_.ZoneCell(1), color);
    for (int i = 0; i < geometry_.size(); ++i)
        if (a[i] == kCaptured) cells_[i].ChangeNow(color + kTerritoryPictureOffset, color);
    ClearCellMarks();
}

std::vector<bool> BoardModel::PreviewCells(int c) const {
    if (phase_ != GamePhase::AwaitingMove) return {};
    const int zone = geometry_.ZoneCell(currentPlayer_);
    // r holds the current territory as marked by CountRegion. s holds the territory recoloured to
    // c and then marked, so it also covers the cells c would absorb. The cells that differ are
    // exactly the absorbed ones. No capture pass runs, so enclosed pockets are not shown.
    BoardArray r = MakeArray();
    CountRegion(geometry_, r, zone);
    BoardArray s = MakeArray();
    RecolorRegionInArray(geometry_, s, zone, c);
    CountRegion(geometry_, s, zone);
    std::vector<bool> out(geometry_.size(), false);
    for (int i = 0; i < geometry_.size(); ++i) out[i] = geometry_.InHexagon(i) && r[i] != s[i];
    return out;
}

void BoardModel::StartMoveAnimation() {
    phase_ = GamePhase::MoveWave;
    // Every move draws a wave style from the random source. waitFlag_ makes the first steps wait
    // until no cell clip is running.
    wave_.Start(initialWaveSpeed_, random_.Draw(kWaveStyles));
    if (listener_) listener_->OnMoveAnimationStarted();
    waitFlag_ = true;
}

void BoardModel::StepMoveAnimation(bool clipsAtRest) {
    // While waitFlag_ is set, the wave does not grow until the clips are at rest. Once the flag is
    // cleared, running clips no longer hold it back.
    if (waitFlag_ && !clipsAtRest) return;
    waitFlag_ = false;
    wave_.Step();
    const int zone = geometry_.ZoneCell(currentPlayer_);
    double zx = 0, zy = 0;
    geometry_.CellPosition(zone, &zx, &zy);
    bool anyMarked = false;
    for (int i = 0; i < geometry_.size(); ++i) {
        CellState& cell = cells_[i];
        if (!geometry_.InHexagon(i) || !cell.mark) continue;
        anyMarked = true;
        double x = 0, y = 0;
        geometry_.CellPosition(i, &x, &y);
        // d starts far beyond any radius and takes the style's distance from the mover's start
        // cell.
        double d = 1000000.0;
        const double e = WaveDistance(wave_.style, x - zx, y - zy, random_);
        if (e < d) d = e;
        const int shown = listener_ ? listener_->CellClipFrame(i, cell.frame) : cell.frame;
        // A cell starts ticking only when strictly inside the radius, so a cell exactly at the
        // radius waits one step. A clip already off frame 0 keeps ticking whatever the radius.
        if (d < wave_.radius || shown != 0) cell.Tick(CellState::kPeriod, frames_);
    }
    // The first step that finds no marked cell ends the move, passes the turn and reports the
    // mover.
    if (!anyMarked) {
        phase_ = GamePhase::AwaitingMove;
        const int mover = currentPlayer_;
        NextPlayer();
        if (listener_) listener_->OnMoveEnded(mover);
    }
}

void BoardModel::NextPlayer() {
    // moves_ counts finished moves, and HasBegun reads it.
    currentPlayer_ = (currentPlayer_ + 1) % kPlayers;
    ++moves_;
}

void BoardModel::Tick(bool clipsAtRest) {
    // One thing happens per tick: an animation step or, when idle, a computer move if the computer
    // holds the turn and the game is not over.
    if (phase_ == GamePhase::MoveWave) {
        StepMoveAnimation(clipsAtRest);
    } else if (phase_ == GamePhase::IslandStep) {
        StepIslandAnimation();
    } else if (computer_[currentPlayer_] && !IsGameOver()) {
        MakeComputerMove();
    }
}

ComputerChoice BoardModel::ChooseComputerColor() {
    return computerPlayer_.Choose(geometry_, MakeArray(), colors_, currentPlayer_, thresholds_);
}

void BoardModel::MakeComputerMove() {
    // A computer move goes through the same PlayColor checks and animation as a human one.
    PlayColor(ChooseComputerColor().colour);
}

void BoardModel::SaveState(KeyValueStore& doc) const {
    SavedBoard saved;
    saved.field = MakeArray();
    saved.player = currentPlayer_;
    // The phase is stored as its enum number, so a board saved mid-animation restores into that
    // phase.
    saved.state = static_cast<int>(phase_);
    SaveExtras(saved);
    WriteSavedBoard(saved, kind_, doc);
}

bool BoardModel::LoadState(const KeyValueStore& doc, std::string* error) {
    // Parsing validates the whole document before any member is touched, so a refused load leaves
    // the board as it was.
    std::optional<SavedBoard> saved = ParseSavedBoard(doc, kind_, geometry_, colors_, SkipsLimit(), error);
    if (!saved) return false;
    // Rebuilds the cells the same way Redeal does, but from the saved colours.
    cells_.assign(geometry_.size(), CellState{});
    for (int i = 0; i < geometry_.size(); ++i) {
        if (!geometry_.InHexagon(i)) continue;
        CellState& cell = cells_[i];
        cell.colour = saved->field[i];
        cell.picture = cell.colour;
        cell.currentClip = ++cell.clonesMade;
    }
    currentPlayer_ = saved->player;
    phase_ = static_cast<GamePhase>(saved->state);
    waitFlag_ = false;
    // restored_ makes HasBegun true even before any move is made.
    restored_ = true;
    RecountPlayable(true);
    ApplySaved(*saved);
    // Here the virtual ShowTerritories runs, after the variant's own keys are applied.
    ShowTerritories();
    return true;
}

// Rejection sampling: a drawn index counts only if it has a position, lies strictly within radius
// of the centre cell and holds a colour neither player owns.
bool BoardModel::DrawSeeds(int count, double radius, std::vector<int>& seeds) {
    seeds.clear();
    if (count <= 0) return true;
    // The centre is the middle row and column: index 12 on a 5 by 5 board, 60 on 11 by 11.
    const int centre = (geometry_.height() / 2) * geometry_.width() + geometry_.width() / 2;
    double cx = 0, cy = 0;
    geometry_.CellPosition(centre, &cx, &cy);
    // Computed in long long so the product cannot overflow int. For 121 cells and 3 seeds the
    // bound is 1000 + 200 * 121 * 3 = 73600 draws.
    const long long maxDraws = 1000LL + 200LL * geometry_.size() * count;
    for (long long draws = 0; static_cast<int>(seeds.size()) < count; ++draws) {
        if (draws >= maxDraws) return false;
        const int s = random_.Draw(geometry_.size());
        double x = 0, y = 0;
        if (!geometry_.CellPosition(s, &x, &y)) continue;
        if (std::hypot(x - cx, y - cy) >= radius) continue;
        if (!IsColorFree(cells_[s].colour)) continue;
        seeds.push_back(s);
    }
    return true;
}

bool BoardModel::GrowSeedsAtDeal(const std::vector<int>& seeds, int target) {
    // Each round gives every seed region a fresh random colour at once, so it merges with
    // neighbours of that colour. Reaching the target ends the growth; 2000 rounds without reaching
    // it return false.
    if (target <= 0) return true;
    constexpr int kMaxGrowthRounds = 2000;
    for (int round = 0; round < kMaxGrowthRounds; ++round) {
        for (int s : seeds) RecolorRegionNow(s, random_.Draw(colors_));
        BoardArray a = MakeArray();
        int sum = 0;
        // One array for all seeds, so a region shared by several seeds is counted only once.
        for (int s : seeds) sum += CountRegion(geometry_, a, s);
        if (sum >= target) return true;
    }
    return false;
}

std::unique_ptr<BoardModel> MakeBoardModel(GameKind kind, const BoardConfig& config, RandomSource& random) {
    switch (kind) {
        case GameKind::FixedIslands:
            return std::make_unique<FixedIslandBoard>(config, random);
        case GameKind::GrowingIslands:
            return std::make_unique<GrowingIslandBoard>(config, random);
        case GameKind::ChangingIslands:
            return std::make_unique<ChangingIslandBoard>(config, random);
        case GameKind::Plain:
            break;
    }
    // Plain, and any value outside the listed cases, gets the base model.
    return std::make_unique<BoardModel>(config, random, GameKind::Plain);
}

}  // namespace rules
