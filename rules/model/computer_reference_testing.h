#pragma once
// The computer's search written out plainly, for the rules tests and benches to hold the real one against:
// fresh copies at every node, destructive evaluations, the weight functions as such.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "rules/model/board_array.h"
#include "rules/model/board_model.h"
#include "rules/model/computer.h"
#include "rules/model/hex_geometry.h"

namespace rules::testing {

struct ReferenceSearch {
    const HexGeometry& g;
    int colours, own;
    Evaluation eval;
    int64_t Evaluate(BoardArray& a, int s) {
        const int v = a[s];
        if (v == -1) return 0;
        a[s] = -1;
        int64_t result = 1;
        std::vector<int> walk{s};
        for (size_t pos = 0; pos < walk.size(); ++pos)
            for (int n : g.Neighbours(walk[pos]))
                if (n >= 0 && a[n] == v) {
                    a[n] = -1;
                    result += eval == Evaluation::Spread ? SpreadWeight(g, n, s) : ReachWeight(g, n, s);
                    walk.push_back(n);
                }
        return result;
    }
    int64_t Search(const BoardArray& array, int c, int depth) {
        BoardArray r = array;
        RecolorRegionInArray(g, r, own, c);
        int64_t value = Evaluate(r, own);
        if (depth >= 2) {
            r = array;
            RecolorRegionInArray(g, r, own, c);
            int64_t best = 0;
            for (int i = 1; i < colours; ++i) best = std::max(best, Search(r, i, depth - 1));
            value += best;
        }
        return value;
    }
};

// The whole choice: every free colour's value, then the first strictly best colour.
inline ComputerChoice ReferenceChoose(const HexGeometry& g, const BoardArray& board, int colours, int player,
                                      const Thresholds& t) {
    const int ownCell = g.ZoneCell(player), oppCell = g.ZoneCell(1 - player);
    const DecisionStart start = StartDecision(g, board, player, t);
    ReferenceSearch ref{g, colours, ownCell, start.phase.eval};
    ComputerChoice choice;
    choice.phase = start.phase;
    choice.values.assign(colours, -1);
    std::vector<int> free;
    for (int c = 0; c < colours; ++c)
        if (board[ownCell] != c && board[oppCell] != c) free.push_back(c);
    for (int c : free) choice.values[c] = ref.Search(start.walled, c, start.phase.depth);
    choice.colour = free.empty() ? 0 : free.front();
    for (int c : free) {
        if (choice.values[c] <= choice.value) continue;
        choice.value = choice.values[c];
        choice.colour = c;
    }
    return choice;
}

// Positions met in computer-against-computer games: the board before each decision and the player to move.
struct Position {
    BoardArray cells;
    int player = 0;
    Thresholds thresholds;
};

// Every decision of one game of the computer against itself, wave and captures included.
inline std::vector<Position> SelfPlayPositions(const BoardConfig& config, uint32_t seed) {
    LcgRandomSource random(seed);
    BoardModel model(config, random);
    model.SetComputer(0, true);
    model.SetComputer(1, true);
    std::vector<Position> positions;
    for (int t = 0; t < 1000000 && !model.IsGameOver(); ++t) {
        if (model.phase() == GamePhase::AwaitingMove)
            positions.push_back({model.MakeArray(), model.currentPlayer(), model.thresholds()});
        model.Tick();
    }
    return positions;
}

// Every cell not yet coloured gets a colour apart from those of its coloured neighbours, so that nearly each
// is its own one-cell region.
inline void ColourApart(const HexGeometry& g, int colours, int ownColour, int oppColour, RandomSource& random,
                        std::vector<int>& colour) {
    for (int i = 0; i < g.size(); ++i) {
        if (!g.InHexagon(i) || colour[i] != kNoCell) continue;
        std::vector<int> allowed;
        for (int c = 0; c < colours; ++c) {
            bool used = false;
            for (int nb : g.Neighbours(i)) used |= nb >= 0 && colour[nb] == c;
            if (!used) allowed.push_back(c);
        }
        // With no colour left apart the cell joins a neighbour of another colour than the territory's.
        if (allowed.empty())
            for (int c = 0; c < colours; ++c)
                if (c != ownColour && c != oppColour) allowed.push_back(c);
        colour[i] = allowed[random.Draw(static_cast<int>(allowed.size()))];
    }
}

// Positions built to be slow for the search: the mover's territory a random tree one cell wide, one cell
// short of the depth-4 limit (T2), the opponent's a single cell, and every other cell coloured apart from the
// cells already coloured next to it, so that nearly each is its own one-cell region. The frontier of such a
// territory is as long as a territory can have and every follow-up finds a new region at each frontier cell.
inline Position ConstructedHardPosition(const HexGeometry& g, int colours, uint32_t seed) {
    LcgRandomSource random(seed);
    Position p;
    p.player = static_cast<int>(seed % 2);
    p.thresholds = Thresholds::For(g.CellCount());
    const int own = g.ZoneCell(p.player), opp = g.ZoneCell(1 - p.player);
    const int ownColour = random.Draw(colours);
    const int oppColour = (ownColour + 1 + random.Draw(colours - 1)) % colours;
    p.cells.assign(g.size(), kNoCell);
    std::vector<int> colour(g.size(), kNoCell);
    colour[own] = ownColour;
    colour[opp] = oppColour;
    std::vector<int> tree{own};
    auto touchesTree = [&](int i) {
        int n = 0;
        for (int nb : g.Neighbours(i)) n += nb >= 0 && colour[nb] == ownColour;
        return n;
    };
    const int target = std::max(1, p.thresholds.t2 - 1);
    for (int tries = 0; static_cast<int>(tree.size()) < target && tries < 200 * g.size(); ++tries) {
        // Mostly from the newest cells, so the branches run long and thin.
        const int from = tree[tree.size() - 1 - random.Draw(std::min<int>(static_cast<int>(tree.size()), 8))];
        const int n = g.Neighbours(from)[random.Draw(6)];
        if (n < 0 || colour[n] != kNoCell || touchesTree(n) != 1) continue;
        bool nextToOpp = false;
        for (int nb : g.Neighbours(n)) nextToOpp |= nb == opp;
        if (nextToOpp) continue;
        colour[n] = ownColour;
        tree.push_back(n);
    }
    ColourApart(g, colours, ownColour, oppColour, random, colour);
    for (int i = 0; i < g.size(); ++i)
        if (g.InHexagon(i)) p.cells[i] = colour[i];
    return p;
}

// Positions whose frontier grows with each move of the look-ahead, as the slowest of self-play do: the
// mover's territory a comb just under the depth-4 limit, a spine along its own edge of the board with teeth
// along every sixth row, the opponent's a single cell, and every other cell its own one-cell region. Four
// rows lie between two teeth, so each cell a move absorbs next to a tooth brings fresh cells into the
// frontier, and so do those after it.
inline Position ConstructedGrowingPosition(const HexGeometry& g, int colours, uint32_t seed) {
    constexpr int kGap = 6;
    LcgRandomSource random(seed);
    Position p;
    p.player = static_cast<int>(seed % 2);
    p.thresholds = Thresholds::For(g.CellCount());
    const int w = g.width(), h = g.height(), mid = h / 2;
    const auto rowLength = [&](int r) { return w - std::abs(mid - r); };
    // Built for player 0, whose start cell opens the middle row, and mirrored for player 1.
    std::vector<int> colour(g.size(), kNoCell);
    const int ownColour = random.Draw(colours);
    const int oppColour = (ownColour + 1 + random.Draw(colours - 1)) % colours;
    const int limit = std::max(1, p.thresholds.t2 - 1);
    std::vector<int> teeth;
    // A board of fewer rows than the spacing still gets its one tooth.
    for (int r = random.Draw(std::clamp(h, 1, kGap)); r < h; r += kGap) teeth.push_back(r);
    int cells = 0;
    const int first = std::min(mid, teeth.front()), last = std::max(mid, teeth.back());
    // The spine grows outward from the start cell's row, so that a limit shorter than it (a small board)
    // still leaves the start cell the mover's.
    for (int d = 0; d <= last - first && cells < limit; ++d)
        for (const int r : {mid - d, mid + d})
            if (r >= first && r <= last && colour[r * w] == kNoCell && cells < limit) {
                colour[r * w] = ownColour;
                ++cells;
            }
    const int each = (limit - cells) / static_cast<int>(teeth.size());
    for (int r : teeth)
        for (int x = 1; x <= std::min(rowLength(r) - 3, each) && cells < limit; ++x, ++cells)
            colour[r * w + x] = ownColour;
    colour[mid * w + w - 1] = oppColour;
    ColourApart(g, colours, ownColour, oppColour, random, colour);
    p.cells.assign(g.size(), kNoCell);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < rowLength(r); ++x)
            p.cells[p.player == 0 ? r * w + x : r * w + rowLength(r) - 1 - x] = colour[r * w + x];
    return p;
}

// The same position with the middle row painted in the mover's colour, so both start cells share one
// territory.
inline Position JoinedStartCells(const HexGeometry& g, Position p) {
    const int colour = p.cells[g.ZoneCell(p.player)];
    for (int i = g.ZoneCell(0); i <= g.ZoneCell(1); ++i) p.cells[i] = colour;
    return p;
}
}  // namespace rules::testing
