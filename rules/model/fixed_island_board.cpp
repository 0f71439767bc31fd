#include "rules/model/fixed_island_board.h"

#include <algorithm>

namespace rules {

FixedIslandBoard::FixedIslandBoard(const BoardConfig& config, RandomSource& random)
    : FixedIslandBoard(config, random, GameKind::FixedIslands, 0.25) {}

FixedIslandBoard::FixedIslandBoard(const BoardConfig& config, RandomSource& random, GameKind kind,
                                   double radiusFactor)
    : BoardModel(config, random, kind) {
    if (kind == GameKind::FixedIslands) SetUpWithRedeals(radiusFactor);
}

void FixedIslandBoard::SetUpWithRedeals(double radiusFactor) {
    for (int deal = 0;; ++deal) {
        if (deal > 0) Redeal();
        if (TrySetUpIslands(radiusFactor)) return;
        if (deal + 1 >= kMaxIslandDeals) {
            // The last try may have left islands over the start cells and nothing to play: the board is
            // dealt once more without islands.
            setupError_ = "the islands of this section cannot be placed";
            Redeal();
            seeds_.clear();
            RecountPlayable(true);
            return;
        }
    }
}

bool FixedIslandBoard::TrySetUpIslands(double radiusFactor) {
    const int target = static_cast<int>(playableTotal_ * config_.landmass * 0.01);
    const double radius =
        geometry_.gridWidth() * std::min(geometry_.width(), geometry_.height()) * radiusFactor;
    if (!DrawSeeds(config_.islands, radius, seeds_)) return false;
    if (!GrowSeedsAtDeal(seeds_, target)) return false;
    const int island = islandColor();
    for (int s : seeds_) {
        RecolorRegionNow(s, island);
        SetCellColorNow(s, island);
    }
    // A start cell swallowed by an island, or start cells sharing one region, leave no playable game.
    const int z0 = geometry_.ZoneCell(0), z1 = geometry_.ZoneCell(1);
    if (cells_[z0].colour == island || cells_[z1].colour == island) return false;
    BoardArray a = MakeArray();
    CountRegion(geometry_, a, z0);
    if (a[z1] == kNoCell) return false;
    FillPocketsNow(island);
    ClearCellMarks();
    RecountPlayable(true);
    // The pockets may fill the board up to the start cells: a game over before its first move is no deal.
    return !IsGameOver();
}

int FixedIslandBoard::CountPlayableCells() const {
    int n = 0;
    for (int i = 0; i < geometry_.size(); ++i)
        if (geometry_.InHexagon(i) && cells_[i].colour != islandColor()) ++n;
    return n;
}

}  // namespace rules
