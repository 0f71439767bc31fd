/*
 * Picks the computer's colour by looking ahead. Choose starts the decision, Prepare fills the cell
 * weights and scratch buffers, and ChooseFreeColour calls Search once for each colour it
 * considers. Search copies the board into its depth's buffer, recolours the player's region,
 * scores it with Evaluate and, from depth 2 up, adds the best score found one level deeper. The
 * buffers outlive each call, so reusing one object does not allocate them again.
 */
#pragma once
// The computer's search as it was before it worked on regions: every node copies the board, recolours the
// territory and floods it whole; the weights are computed afresh at every decision. Kept for the benches to
// show the old figures beside the new ones in one run.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "rules/model/board_array.h"
#include "rules/model/computer.h"

namespace bench {

class PreviousSearch {
  public:
    // levels_ has kMaxDepth + 1 entries indexed by depth, so the starting depth from StartDecision
    // must be at most kMaxDepth.
    static constexpr int kMaxDepth = 4;

    rules::ComputerChoice Choose(const rules::HexGeometry& g, const rules::BoardArray& board, int colours,
                                 int player, const rules::Thresholds& t) {
        const int ownCell = g.ZoneCell(player), oppCell = g.ZoneCell(1 - player);
        const rules::DecisionStart start = rules::StartDecision(g, board, player, t);
        Prepare(g, colours, ownCell, start.phase.eval);
        return rules::ChooseFreeColour(board, colours, ownCell, oppCell, start.phase,
                                       [&](int c) { return Search(start.walled, c, start.phase.depth); });
    }

  private:
    void Prepare(const rules::HexGeometry& g, int colours, int ownCell, rules::Evaluation eval) {
        g_ = &g;
        colours_ = colours;
        ownCell_ = ownCell;
        const int n = g.size();
        weights_.assign(n, 0);
        for (int i = 0; i < n; ++i) {
            if (!g.InHexagon(i)) continue;
            // The own cell weighs 1, other cells take the weight chosen by the evaluation, and
            // cells outside the hexagon stay at 0.
            weights_[i] = i == ownCell                        ? 1
                          : eval == rules::Evaluation::Spread ? rules::SpreadWeight(g, i, ownCell)
                                                              : rules::ReachWeight(g, i, ownCell);
        }
        // Buffers only grow, so they carry over from one decision to the next.
        if (levels_.size() < kMaxDepth + 1) levels_.resize(kMaxDepth + 1);
        for (rules::BoardArray& level : levels_) level.resize(n);
        // seen_ is reset only when the board size changes; otherwise stamping continues from the
        // last call.
        if (seen_.size() != static_cast<size_t>(n)) {
            seen_.assign(n, 0);
            stamp_ = 0;
        }
        walk_.reserve(n);
    }

    int64_t Evaluate(const rules::BoardArray& a) {
        const int v = a[ownCell_];
        // An own cell holding kNoCell scores 0.
        if (v == rules::kNoCell) return 0;
        // A fresh stamp marks visited cells without clearing seen_ on every call; when the counter
        // wraps to 0 the array is cleared and stamping restarts at 1, so no stale mark can equal
        // the current stamp.
        if (++stamp_ == 0) {
            std::fill(seen_.begin(), seen_.end(), 0);
            stamp_ = 1;
        }
        walk_.clear();
        walk_.push_back(ownCell_);
        seen_[ownCell_] = stamp_;
        // Starts at 1 for the own cell, which is already marked and so is never added again; each
        // further cell of the same value connected to it adds its weight.
        int64_t result = 1;
        for (size_t pos = 0; pos < walk_.size(); ++pos) {
            for (int n : g_->Neighbours(walk_[pos])) {
                // Negative neighbour entries mean no cell and are skipped.
                if (n >= 0 && a[n] == v && seen_[n] != stamp_) {
                    seen_[n] = stamp_;
                    result += weights_[n];
                    walk_.push_back(n);
                }
            }
        }
        return result;
    }

    int64_t Search(const rules::BoardArray& array, int c, int depth) {
        // Each depth writes its own buffer, so the deeper calls below cannot overwrite r while
        // this loop still reads it.
        rules::BoardArray& r = levels_[depth];
        r = array;
        rules::RecolorRegionInArray(*g_, r, ownCell_, c);
        int64_t value = Evaluate(r);
        if (depth >= 2) {
            int64_t best = 0;
            // Colours start at 1, so colour 0 is never tried. Example: at depth 3 with 4 colours
            // the value is Evaluate plus the best of three depth-2 searches, each of which adds
            // the best of three depth-1 searches, which are Evaluate alone.
            for (int i = 1; i < colours_; ++i) best = std::max(best, Search(r, i, depth - 1));
            value += best;
        }
        return value;
    }

    const rules::HexGeometry* g_ = nullptr;
    int colours_ = 0;
    int ownCell_ = 0;
    std::vector<int> weights_;
    std::vector<rules::BoardArray> levels_;
    std::vector<uint32_t> seen_;
    uint32_t stamp_ = 0;
    std::vector<int> walk_;
};

}  // namespace bench
