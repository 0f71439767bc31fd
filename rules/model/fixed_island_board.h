#pragma once
#include <vector>

#include "rules/model/board_model.h"

namespace rules {

// Bounds of the island set-up: deals tried before the section is given up.
inline constexpr int kMaxIslandDeals = 50;

// Kind 1: islands of colour C grown once at the deal; walls for captures, never playable.
class FixedIslandBoard : public BoardModel {
  public:
    FixedIslandBoard(const BoardConfig& config, RandomSource& random);
    int CountPlayableCells() const override;
    const std::vector<int>& seeds() const { return seeds_; }

  protected:
    FixedIslandBoard(const BoardConfig& config, RandomSource& random, GameKind kind, double radiusFactor);
    bool IslandWalls() const override { return true; }
    // Seeds, growth to the landmass, seed regions to island, pockets cut off from player 1 to island.
    bool TrySetUpIslands(double radiusFactor);
    void SetUpWithRedeals(double radiusFactor);

    std::vector<int> seeds_;
};

}  // namespace rules
