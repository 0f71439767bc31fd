#pragma once
#include <vector>

#include "rules/model/board_model.h"

namespace rules {

// Kind 3: islands are the regions of a few seed cells; every S finished moves each island whose colour is
// free takes a random free colour with a flip of its cells. Everything else is the plain game.
class ChangingIslandBoard : public BoardModel {
  public:
    ChangingIslandBoard(const BoardConfig& config, RandomSource& random);
    void Tick(bool clipsAtRest = true) override;
    void ChangeIslandColors();
    const std::vector<int>& seeds() const { return seeds_; }
    int movesSinceChange() const { return movesSinceChange_; }
    // S, with 0 or less taken as 1 so the board can ever be idle.
    int skips() const { return config_.skips < 1 ? 1 : config_.skips; }

  protected:
    void StepMoveAnimation(bool clipsAtRest) override;
    void StepIslandAnimation() override;
    void ApplySaved(const SavedBoard& saved) override;
    void SaveExtras(SavedBoard& saved) const override;
    int SkipsLimit() const override { return skips(); }

    std::vector<int> seeds_;
    int movesSinceChange_ = 0;
};

}  // namespace rules
