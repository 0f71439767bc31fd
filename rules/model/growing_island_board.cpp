#include "rules/model/growing_island_board.h"

namespace rules {

GrowingIslandBoard::GrowingIslandBoard(const BoardConfig& config, RandomSource& random)
    : FixedIslandBoard(config, random, GameKind::GrowingIslands, 1.0 / 3.0) {
    SetUpWithRedeals(1.0 / 3.0);
}

void GrowingIslandBoard::StepMoveAnimation(bool clipsAtRest) {
    BoardModel::StepMoveAnimation(clipsAtRest);
    if (phase_ != GamePhase::AwaitingMove) return;
    if (++movesSinceGrowth_ >= config_.skips) GrowIslands();
}

void GrowingIslandBoard::GrowIslands() {
    const int island = islandColor();
    BoardArray r = MakeArray();
    const BoardArray o = r;
    movesSinceGrowth_ = 0;
    for (int s : seeds_) {
        const int a = random_.Draw(colors_);
        if (IsColorFree(a) && r[s] == island) RecolorRegionInArray(geometry_, r, s, a);
    }
    // Only seeds that were island cells turn their region back to island: a seed whose cell is no longer an
    // island must not turn a territory into island.
    for (int s : seeds_)
        if (o[s] == island) RecolorRegionInArray(geometry_, r, s, island);
    for (int i = 0; i < geometry_.size(); ++i)
        if (r[i] != o[i]) SetCellColor(i, island);
    FillCutOffPockets(island);
    playableTotal_ = CountPlayableCells();
    phase_ = GamePhase::IslandStep;
    if (listener_) listener_->OnIslandAnimationStarted();
}

void GrowingIslandBoard::FillCutOffPockets(int colour) {
    if (phase_ != GamePhase::AwaitingMove) return;
    const BoardArray a = CutOffPass(geometry_, WithWalls(MakeArray(), islandColor()), geometry_.ZoneCell(0),
                                    geometry_.ZoneCell(1));
    for (int i = 0; i < geometry_.size(); ++i) {
        if (a[i] != kCaptured) continue;
        cells_[i].mark = true;
        cells_[i].StartChange(colour + kTerritoryPictureOffset, colour);
    }
}

void GrowingIslandBoard::StepIslandAnimation() {
    // Over the marked cells, the growth and the pockets it cut off: a flip clears its mark as it ends.
    StepIslandCells(&CellState::mark);
}

void GrowingIslandBoard::Tick(bool clipsAtRest) {
    BoardModel::Tick(clipsAtRest);
    if (phase_ == GamePhase::IslandStep) StepIslandAnimation();
}

void GrowingIslandBoard::ShowTerritories() {
    BoardModel::ShowTerritories();
    for (int s : seeds_) ShowTerritory(s);
}

void GrowingIslandBoard::ApplySaved(const SavedBoard& saved) {
    seeds_ = saved.islands;
}

}  // namespace rules
