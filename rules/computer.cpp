/*
 * Chooses the computer's colour by a bounded look-ahead over its own moves. Thresholds::For scales
 * the playable total into five bounds, and ChoosePhase turns the two region sizes into a search
 * depth and an evaluation. Choose counts both regions, Prepare fills per-cell weights and scratch
 * buffers, and Search recursively recolours the start region, adding Evaluate's score to the best
 * follow-up. Search and Evaluate read g_, ownCell_ and weights_, so Prepare must run first.
 */
#include "rules/computer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rules {

// Each bound is truncated toward zero; for example, a total of 100 gives t1 22, t2 16, t3 25, t4
// 27 and t5 48.
Thresholds Thresholds::For(int total) {
    Thresholds t;
    t.t1 = static_cast<int>(total * 0.2299);
    t.t2 = static_cast<int>(total * 0.1609);
    t.t3 = static_cast<int>(total * 0.2529);
    t.t4 = static_cast<int>(total * 0.2759);
    t.t5 = static_cast<int>(total * 0.4828);
    return t;
}

// With a total of 100, opp 20 and own 10 give depth 4. Opp 24 fails the first test but passes the
// second (24 < 25, 10 < 27, 34 < 48), so it gives depth 3.
SearchPhase ChoosePhase(const Thresholds& t, int opp, int own) {
    if (opp < t.t1 && own < t.t2) return {4, Evaluation::Spread};
    if (opp < t.t3 && own < t.t4 && opp + own < t.t5) return {3, Evaluation::Spread};
    return {2, Evaluation::Reach};
}

namespace {
// Gives the horizontal distance in half grid pitches, truncated; with gridWidth 20, an x
// difference of 35 gives 3.
int HalfPitches(const HexGeometry& g, int n, int s) {
    const double dx = std::trunc(g.IndexX(n) - g.IndexX(s));
    return static_cast<int>(std::trunc(std::fabs(dx) / (g.gridWidth() * 0.5)));
}
int RowDistance(const HexGeometry& g, int n, int s) {
    return std::abs(g.RowOf(n) - g.RowOf(s));
}
}  // namespace

// k is negative when the row distance exceeds the half pitches, and cubing keeps the sign. So 3
// half pitches over 1 row gives 8, while 1 over 2 rows gives -1.
int SpreadWeight(const HexGeometry& g, int n, int s) {
    const int k = HalfPitches(g, n, s) - RowDistance(g, n, s);
    return static_cast<int>(std::trunc(std::pow(static_cast<double>(k), 3.0)));
}

// For example, 3 half pitches and 2 rows give 36.
int ReachWeight(const HexGeometry& g, int n, int s) {
    return 10 * HalfPitches(g, n, s) + 3 * RowDistance(g, n, s);
}

void ComputerPlayer::Prepare(const HexGeometry& g, int colours, int ownCell, Evaluation eval) {
    g_ = &g;
    colours_ = colours;
    ownCell_ = ownCell;
    const int n = g.size();
    weights_.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        // Cells outside the hexagon keep weight 0.
        if (!g.InHexagon(i)) continue;
        // The start cell itself always counts 1.
        weights_[i] = i == ownCell                 ? 1
                      : eval == Evaluation::Spread ? SpreadWeight(g, i, ownCell)
                                                   : ReachWeight(g, i, ownCell);
    }
    if (levels_.size() < kMaxDepth + 1) levels_.resize(kMaxDepth + 1);
    for (BoardArray& level : levels_) level.resize(n);
    // seen_ and stamp_ are reset only when the board size changes, so repeated calls on one
    // geometry reuse them.
    if (seen_.size() != static_cast<size_t>(n)) {
        seen_.assign(n, 0);
        stamp_ = 0;
    }
    walk_.reserve(n);
}

// The evaluation of the region holding the start cell; leaves the array as it is (a stamp marks visited).
int64_t ComputerPlayer::Evaluate(const BoardArray& a) {
    const int v = a[ownCell_];
    if (v == kNoCell) return 0;
    // When the stamp wraps to 0, the marks are cleared and stamping restarts at 1, so no stale
    // mark can equal the current stamp.
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    walk_.clear();
    walk_.push_back(ownCell_);
    seen_[ownCell_] = stamp_;
    int64_t result = 1;
    for (size_t pos = 0; pos < walk_.size(); ++pos) {
        for (int n : g_->Neighbours(walk_[pos])) {
            // Negative neighbour indices stand for no neighbour and are skipped.
            if (n >= 0 && a[n] == v && seen_[n] != stamp_) {
                seen_[n] = stamp_;
                result += weights_[n];
                walk_.push_back(n);
            }
        }
    }
    return result;
}

int64_t ComputerPlayer::Search(const BoardArray& array, int c, int depth) {
    // The recoloured array serves both the evaluation and, as the board after the move, the follow-ups.
    // One buffer per depth: a level's children read it while writing their own.
    if (depth < 1) depth = 1;
    if (depth > kMaxDepth) depth = kMaxDepth;
    BoardArray& r = levels_[depth];
    // A deeper call writes only lower levels, so r stays intact while the loop below searches from
    // it.
    r = array;
    RecolorRegionInArray(*g_, r, ownCell_, c);
    int64_t value = Evaluate(r);
    if (depth >= 2) {
        // best starts at 0, so follow-ups that score only negative add nothing; follow-ups try
        // colours 1 to colours_-1.
        int64_t best = 0;
        for (int i = 1; i < colours_; ++i) {
            const int64_t follow = Search(r, i, depth - 1);
            if (follow > best) best = follow;
        }
        value += best;
    }
    return value;
}

ComputerChoice ComputerPlayer::Choose(const HexGeometry& g, const BoardArray& board, int colours, int player,
                                      const Thresholds& t) {
    const int ownCell = g.ZoneCell(player), oppCell = g.ZoneCell(1 - player);
    // CountRegion leaves p with the opponent's region erased to -1, and the search starts from p,
    // so that region acts as a wall.
    BoardArray p = board;
    const int opp = CountRegion(g, p, oppCell);
    BoardArray q = board;
    const int own = CountRegion(g, q, ownCell);

    ComputerChoice choice;
    choice.phase = ChoosePhase(t, opp, own);
    choice.colour = -1;
    choice.values.assign(colours, -1);
    Prepare(g, colours, ownCell, choice.phase.eval);
    auto isFree = [&](int c) { return board[ownCell] != c && board[oppCell] != c; };
    for (int c = 0; c < colours; ++c) {
        if (!isFree(c)) continue;
        // The first free colour stays the choice unless some v is strictly above the current
        // value, which starts at 0. Ties therefore keep the lower colour.
        if (choice.colour < 0) choice.colour = c;
        // Deeper levels overwrite the shallower buffers, so each top-level colour starts from p afresh.
        const int64_t v = Search(p, c, choice.phase.depth);
        choice.values[c] = v;
        if (v > choice.value) {
            choice.value = v;
            choice.colour = c;
        }
    }
    // With no free colour, colour 0 is returned and values stays all -1.
    if (choice.colour < 0) choice.colour = 0;
    return choice;
}

}  // namespace rules
