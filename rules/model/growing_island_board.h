#pragma once
#include "rules/model/fixed_island_board.h"

namespace rules {

// Kind 2: island walls as in kind 1 (seeds within a third of the smaller side), growing every S finished
// moves by one random free colour, and cutting off groups that touch neither territory.
class GrowingIslandBoard : public FixedIslandBoard {
  public:
    GrowingIslandBoard(const BoardConfig& config, RandomSource& random);
    void Tick(bool clipsAtRest = true) override;
    void GrowIslands();
    int movesSinceGrowth() const { return movesSinceGrowth_; }
    int skips() const { return config_.skips; }

  protected:
    void StepMoveAnimation(bool clipsAtRest) override;
    void StepIslandAnimation() override;
    void ShowTerritories() override;
    void ApplySaved(const SavedBoard& saved) override;
    void SaveExtras(SavedBoard& saved) const override { saved.islands = seeds_; }
    void FillCutOffPockets(int colour);

    int movesSinceGrowth_ = 0;
};

}  // namespace rules
