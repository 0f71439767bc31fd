#include "rules/model/changing_island_board.h"

#include <algorithm>

#include "rules/model/fixed_island_board.h"

namespace rules {

ChangingIslandBoard::ChangingIslandBoard(const BoardConfig& config, RandomSource& random)
    : BoardModel(config, random, GameKind::ChangingIslands) {
    const double radius = geometry_.gridWidth() * std::min(geometry_.width(), geometry_.height()) * 0.25;
    for (int deal = 0;; ++deal) {
        if (deal > 0) Redeal();
        if (DrawSeeds(config_.islands, radius, seeds_)) break;
        if (deal + 1 >= kMaxIslandDeals) {
            setupError_ = "the islands of this section cannot be placed";
            seeds_.clear();
            break;
        }
    }
    RecountPlayable(false);
}

void ChangingIslandBoard::StepMoveAnimation(bool clipsAtRest) {
    BoardModel::StepMoveAnimation(clipsAtRest);
    if (phase_ == GamePhase::AwaitingMove) ++movesSinceChange_;
}

void ChangingIslandBoard::Tick(bool clipsAtRest) {
    if (movesSinceChange_ >= skips() && phase_ != GamePhase::MoveWave) ChangeIslandColors();
    BoardModel::Tick(clipsAtRest);
}

void ChangingIslandBoard::ChangeIslandColors() {
    movesSinceChange_ = 0;
    for (int s : seeds_) {
        const int a = random_.Draw(colors_);
        if (!IsColorFree(cells_[s].colour) || !IsColorFree(a) || cells_[s].changing) continue;
        RecolorIsland(s, a);
    }
    phase_ = GamePhase::IslandStep;
    if (listener_) listener_->OnIslandAnimationStarted();
}

void ChangingIslandBoard::SetCellColorPlain(int i, int c) {
    cells_[i].mark = true;
    cells_[i].StartChange(c, c);
}

void ChangingIslandBoard::RecolorIsland(int s, int b) {
    const int c = cells_[s].colour;
    if (b == c) return;
    SetCellColorPlain(s, b);
    // The flips start in the flood's order, which the island animation shows.
    FloodCells(s, c, false, [&](int n) { SetCellColorPlain(n, b); });
    // Only the marks: the clips of flips started by earlier seeds keep running.
    for (CellState& cell : cells_) cell.mark = false;
    MarkNewIsland(s);
}

void ChangingIslandBoard::MarkNewIsland(int s) {
    const int b = cells_[s].colour;
    SetCellColorPlain(s, b);
    FloodCells(s, b, true, [&](int n) { SetCellColorPlain(n, b); });
}

void ChangingIslandBoard::StepIslandAnimation() {
    bool any = false;
    for (int i = 0; i < geometry_.size(); ++i) {
        if (!geometry_.InHexagon(i) || !cells_[i].changing) continue;
        any = true;
        cells_[i].Tick(CellState::kPeriod, frames_);
    }
    if (!any) {
        phase_ = GamePhase::AwaitingMove;
        ClearCellMarks();
    }
}

void ChangingIslandBoard::ApplySaved(const SavedBoard& saved) {
    seeds_ = saved.islands;
    movesSinceChange_ = saved.skips;
}

void ChangingIslandBoard::SaveExtras(SavedBoard& saved) const {
    saved.islands = seeds_;
    saved.skips = movesSinceChange_;
}

}  // namespace rules
