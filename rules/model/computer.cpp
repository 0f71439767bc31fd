/*
 * Picks the computer's colour by look-ahead over its own moves. Thresholds and ChoosePhase set the
 * depth and the weighting from the two territory sizes, and Prepare fetches or builds the per-cell
 * weights for the start cell. TakeApart then labels the one-colour regions once and builds their
 * colour bitsets and neighbour lists. SearchNode walks the moves as region bitsets, one node per
 * level in levels_, with Absorb adding only the newly joined regions. Search and TakeApart need
 * Prepare first.
 */
#include "rules/model/computer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "rules/model/flood.h"

namespace rules {

// With a total of 100: t1 22, t2 16, t3 25, t4 27, t5 48.
Thresholds Thresholds::For(int total) {
    Thresholds t;
    t.t1 = static_cast<int>(total * 0.2299);
    t.t2 = static_cast<int>(total * 0.1609);
    t.t3 = static_cast<int>(total * 0.2529);
    t.t4 = static_cast<int>(total * 0.2759);
    t.t5 = static_cast<int>(total * 0.4828);
    return t;
}

// With those thresholds, opp 10 and own 10 search 4 deep; opp 24 and own 20 (sum 44) search 3
// deep; larger territories search 2 deep with the reach weights.
SearchPhase ChoosePhase(const Thresholds& t, int opp, int own) {
    if (opp < t.t1 && own < t.t2) return {4, Evaluation::Spread};
    if (opp < t.t3 && own < t.t4 && opp + own < t.t5) return {3, Evaluation::Spread};
    return {2, Evaluation::Reach};
}

namespace {
int HalfPitches(const HexGeometry& g, int n, int s) {
    // The x difference is truncated, then counted in half grid widths and truncated again: grid
    // width 20 and dx 35.6 give 35 / 10, so 3.
    const double dx = std::trunc(g.IndexX(n) - g.IndexX(s));
    return static_cast<int>(std::trunc(std::fabs(dx) / (g.gridWidth() * 0.5)));
}
int RowDistance(const HexGeometry& g, int n, int s) {
    return std::abs(g.RowOf(n) - g.RowOf(s));
}
}  // namespace

// The cube keeps the sign: 3 half pitches and 1 row give 8, while a cell 2 rows straight above
// gives (0 - 2)^3 = -8.
int SpreadWeight(const HexGeometry& g, int n, int s) {
    const int k = HalfPitches(g, n, s) - RowDistance(g, n, s);
    return static_cast<int>(std::trunc(std::pow(static_cast<double>(k), 3.0)));
}

// 3 half pitches and 1 row give 33; this weight is never negative.
int ReachWeight(const HexGeometry& g, int n, int s) {
    return 10 * HalfPitches(g, n, s) + 3 * RowDistance(g, n, s);
}

void ComputerPlayer::Prepare(const HexGeometry& g, int colours, int ownCell, Evaluation eval) {
    g_ = &g;
    colours_ = colours;
    ownCell_ = ownCell;
    // The weights depend only on the shape, the pitch, the column origin, the start cell and the evaluation;
    // a game asks for at most four of them.
    const WeightKey key{g.width(), g.height(), ownCell, g.gridWidth(), g.IndexX(0), eval};
    for (const CachedWeights& cached : weightCache_) {
        if (cached.key == key) {
            weights_ = &cached.weights;
            return;
        }
    }
    constexpr size_t kCacheSize = 8;
    // Entries leave oldest first, as hits do not reorder them; weights_ is set again below before
    // any use.
    if (weightCache_.size() >= kCacheSize) weightCache_.erase(weightCache_.begin());
    CachedWeights& entry = weightCache_.emplace_back();
    entry.key = key;
    const int n = g.size();
    entry.weights.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        if (!g.InHexagon(i)) continue;
        // The start cell itself always counts 1.
        entry.weights[i] = i == ownCell                 ? 1
                           : eval == Evaluation::Spread ? SpreadWeight(g, i, ownCell)
                                                        : ReachWeight(g, i, ownCell);
    }
    weights_ = &entry.weights;
}

namespace {
constexpr int kWordBits = 64;
void SetBit(std::vector<uint64_t>& bits, int i) {
    bits[i / kWordBits] |= uint64_t{1} << (i % kWordBits);
}
}  // namespace

// Labels every one-colour region (walls and the opponent's territory included, as the start cell's region may
// be one of them) and lists, per region, the neighbouring regions a move can absorb (colours 0 .. C-1).
void ComputerPlayer::TakeApart(const BoardArray& a) {
    const int n = g_->size();
    label_.assign(n, -1);
    walk_.clear();
    regionColour_.clear();
    regionValue_.clear();
    cellsStart_.clear();
    for (int i = 0; i < n; ++i) {
        if (label_[i] >= 0 || !g_->InHexagon(i)) continue;
        // Regions are labelled in index order, walls and other colours outside 0..C-1 included, so
        // every cell in the hexagon ends up with a label.
        const int r = static_cast<int>(regionColour_.size()), v = a[i];
        cellsStart_.push_back(static_cast<int>(walk_.size()));
        label_[i] = r;
        int64_t value = (*weights_)[i];
        FloodOnto(*g_, walk_, i, [&](int nb) {
            if (label_[nb] >= 0 || a[nb] != v) return false;
            label_[nb] = r;
            value += (*weights_)[nb];
            return true;
        });
        regionColour_.push_back(v);
        regionValue_.push_back(value);
    }
    const int regions = static_cast<int>(regionColour_.size());
    cellsStart_.push_back(static_cast<int>(walk_.size()));
    words_ = (regions + kWordBits - 1) / kWordBits;
    colourMask_.assign(static_cast<size_t>(colours_) * words_, 0);
    // seenBy_ remembers the last region that listed q, so each neighbour is listed once per region
    // without clearing between regions.
    seenBy_.assign(regions, -1);
    adjacent_.clear();
    adjacentStart_.assign(regions + 1, 0);
    for (int r = 0; r < regions; ++r) {
        adjacentStart_[r] = static_cast<int>(adjacent_.size());
        const int v = regionColour_[r];
        if (v >= 0 && v < colours_)
            colourMask_[static_cast<size_t>(v) * words_ + r / kWordBits] |= uint64_t{1} << (r % kWordBits);
        for (int pos = cellsStart_[r]; pos < cellsStart_[r + 1]; ++pos) {
            for (int nb : g_->Neighbours(walk_[pos])) {
                if (nb < 0) continue;
                const int q = label_[nb];
                // Walls and colours outside 0..C-1 never enter a neighbour list, so no move can
                // absorb them.
                if (q == r || seenBy_[q] == r || regionColour_[q] < 0 || regionColour_[q] >= colours_)
                    continue;
                seenBy_[q] = r;
                adjacent_.push_back(q);
            }
        }
    }
    adjacentStart_[regions] = static_cast<int>(adjacent_.size());

    // Level 0 is the start cell's region. SearchNode only writes levels 1 and up, so level 0 stays
    // the root for every colour searched.
    const int root = label_[ownCell_];
    Node& top = levels_[0];
    top.territory.assign(words_, 0);
    top.frontier.assign(words_, 0);
    SetBit(top.territory, root);
    for (int k = adjacentStart_[root]; k < adjacentStart_[root + 1]; ++k) SetBit(top.frontier, adjacent_[k]);
    top.value = regionValue_[root];
    for (int level = 1; level <= kMaxDepth; ++level) {
        levels_[level].territory.resize(words_);
        levels_[level].frontier.resize(words_);
    }
    gains_.assign(colours_, 0);
}

// Playing c from `from`: every frontier region of colour c joins, and its playable neighbours join the
// frontier.
void ComputerPlayer::Absorb(const Node& from, int c, Node& to) {
    to.territory = from.territory;
    to.frontier = from.frontier;
    to.value = from.value;
    // A colour outside 0..C-1 absorbs nothing and leaves an exact copy.
    if (c < 0 || c >= colours_) return;
    const Word* mask = &colourMask_[static_cast<size_t>(c) * words_];
    bool grew = false;
    // One pass is enough: regions are maximal, so no neighbour of an absorbed region has colour c.
    for (int w = 0; w < words_; ++w) {
        Word m = from.frontier[w] & mask[w];
        if (m == 0) continue;
        grew = true;
        to.territory[w] |= m;
        for (; m != 0; m &= m - 1) {
            const int r = w * kWordBits + std::countr_zero(m);
            to.value += regionValue_[r];
            for (int k = adjacentStart_[r]; k < adjacentStart_[r + 1]; ++k) SetBit(to.frontier, adjacent_[k]);
        }
    }
    // Absorbed regions leave the frontier, and so do added neighbours that already belong to the
    // territory.
    if (grew)
        for (int w = 0; w < words_; ++w) to.frontier[w] &= ~to.territory[w];
}

int64_t ComputerPlayer::SearchNode(int level, int c, int depth) {
    const Node& from = levels_[level];
    // level + depth never passes kMaxDepth; the second test says so where the compiler can see it, so that
    // levels_[level + 1] below is plainly in range.
    if (depth <= 1 || level >= kMaxDepth) {
        int64_t value = from.value;
        if (c < 0 || c >= colours_) return value;
        const Word* mask = &colourMask_[static_cast<size_t>(c) * words_];
        for (int w = 0; w < words_; ++w)
            for (Word m = from.frontier[w] & mask[w]; m != 0; m &= m - 1)
                value += regionValue_[w * kWordBits + std::countr_zero(m)];
        return value;
    }
    Node& to = levels_[level + 1];
    Absorb(from, c, to);
    int64_t best = 0;
    // Gives the same values as recursing once more at depth 1, in one sweep: to.value plus each
    // colour's frontier value.
    if (depth == 2) {
        // The last moves at once: each follow-up colour gains its frontier regions.
        std::fill(gains_.begin(), gains_.end(), 0);
        for (int w = 0; w < words_; ++w) {
            for (Word m = to.frontier[w]; m != 0; m &= m - 1) {
                const int r = w * kWordBits + std::countr_zero(m);
                gains_[regionColour_[r]] += regionValue_[r];
            }
        }
        // best starts at 0, so follow-ups worth less, possible with negative spread weights, count
        // as 0.
        for (int i = 1; i < colours_; ++i) best = std::max(best, to.value + gains_[i]);
    } else {
        for (int i = 1; i < colours_; ++i) best = std::max(best, SearchNode(level + 1, i, depth - 1));
    }
    // Each level adds its own territory value: depth 2 returns to.value + max(0, to.value + best
    // gain).
    return to.value + best;
}

int64_t ComputerPlayer::Search(const BoardArray& array, int c, int depth) {
    TakeApart(array);
    return SearchNode(0, c, std::clamp(depth, 1, kMaxDepth));
}

DecisionStart StartDecision(const HexGeometry& g, const BoardArray& board, int player, const Thresholds& t) {
    DecisionStart start{board, {}};
    // Per DecisionStart, counting the opponent's region on start.walled walls it off; own is
    // counted on the copy q so the mover's cells keep their colours.
    const int opp = CountRegion(g, start.walled, g.ZoneCell(1 - player));
    BoardArray q = board;
    const int own = CountRegion(g, q, g.ZoneCell(player));
    start.phase = ChoosePhase(t, opp, own);
    return start;
}

ComputerChoice ComputerPlayer::Choose(const HexGeometry& g, const BoardArray& board, int colours, int player,
                                      const Thresholds& t) {
    const int ownCell = g.ZoneCell(player), oppCell = g.ZoneCell(1 - player);
    const DecisionStart start = StartDecision(g, board, player, t);
    Prepare(g, colours, ownCell, start.phase.eval);
    // Taken apart once; every free colour is then searched from the same level-0 node.
    TakeApart(start.walled);
    const int depth = std::clamp(start.phase.depth, 1, kMaxDepth);
    return ChooseFreeColour(board, colours, ownCell, oppCell, start.phase,
                            [&](int c) { return SearchNode(0, c, depth); });
}

}  // namespace rules
