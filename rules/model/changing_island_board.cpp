/*
 * Runs the changing-islands game on top of BoardModel. The constructor deals boards until the
 * island seeds can be drawn, and StepMoveAnimation counts each step that leaves the game awaiting
 * a move. Tick recolours the seeds' regions once skips() such moves have passed, outside the move
 * wave, before the base tick runs. The seeds and the move count travel with saved boards.
 */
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
        // After kMaxIslandDeals failed deals the board keeps no seeds, so no island ever changes,
        // and setupError_ reports it.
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
        // The colour is drawn before the tests, so a skipped island still uses up one draw.
        const int a = random_.Draw(colors_);
        if (!IsColorFree(cells_[s].colour) || !IsColorFree(a) || cells_[s].changing) continue;
        RecolorRegion(s, a, 0);  // the plain look
    }
    // The island phase starts even when every island was skipped.
    phase_ = GamePhase::IslandStep;
    if (listener_) listener_->OnIslandAnimationStarted();
}

void ChangingIslandBoard::StepIslandAnimation() {
    // Runs on the flips, not the marks: a later island of the same change clears the marks of earlier ones.
    StepIslandCells(&CellState::changing);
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
