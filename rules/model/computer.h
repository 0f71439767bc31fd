#pragma once
#include <cstdint>
#include <vector>

#include "rules/model/board_array.h"
#include "rules/model/hex_geometry.h"

namespace rules {

// Phase thresholds as fractions of the playable total, truncated toward zero.
struct Thresholds {
    int t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0;
    static Thresholds For(int playableTotal);
};

enum class Evaluation { Spread, Reach };
struct SearchPhase {
    int depth;
    Evaluation eval;
};
SearchPhase ChoosePhase(const Thresholds& t, int opp, int own);

// Weights of cell n relative to start cell s.
int SpreadWeight(const HexGeometry& g, int n, int s);
int ReachWeight(const HexGeometry& g, int n, int s);

struct ComputerChoice {
    int colour = 0;
    int64_t value = 0;
    SearchPhase phase{2, Evaluation::Reach};
    std::vector<int64_t> values;  // per colour; -1 for colours that are not free
};

// Where a decision starts: the board with the opponent's territory as a wall (-1) and the phase that the two
// territory sizes give.
struct DecisionStart {
    BoardArray walled;
    SearchPhase phase;
};
DecisionStart StartDecision(const HexGeometry& g, const BoardArray& board, int player, const Thresholds& t);

// The choice among the colours that neither start cell holds, by valueOf(c): the first strictly best one, or
// the first free one when none is worth more than 0 (colour 0 when none is free).
template <class ValueOf>
ComputerChoice ChooseFreeColour(const BoardArray& board, int colours, int ownCell, int oppCell,
                                SearchPhase phase, ValueOf valueOf) {
    ComputerChoice choice;
    choice.phase = phase;
    choice.colour = -1;
    choice.values.assign(colours, -1);
    for (int c = 0; c < colours; ++c) {
        if (board[ownCell] == c || board[oppCell] == c) continue;
        if (choice.colour < 0) choice.colour = c;
        const int64_t v = valueOf(c);
        choice.values[c] = v;
        if (v > choice.value) {
            choice.value = v;
            choice.colour = c;
        }
    }
    if (choice.colour < 0) choice.colour = 0;
    return choice;
}

// The computer's look-ahead over its own moves: the opponent's territory is a wall, captures are ignored.
// board holds the cell colours (-1 where there is no cell); colours is C. Keeps scratch buffers between
// calls, so one instance per thread.
//
// The position is taken apart once into its one-colour regions; a search node then only adds the regions
// its colour newly absorbs from the territory's frontier, which gives the same values as recolouring and
// flooding the whole territory at every node.
class ComputerPlayer {
  public:
    static constexpr int kMaxDepth = 4;
    ComputerPlayer() = default;
    // The weights in use point into its own cache: neither copied nor moved.
    ComputerPlayer(const ComputerPlayer&) = delete;
    ComputerPlayer& operator=(const ComputerPlayer&) = delete;
    ComputerChoice Choose(const HexGeometry& g, const BoardArray& board, int colours, int player,
                          const Thresholds& t);

    // The value of playing c (0 <= c < C) on array with follow-ups to depth (1..4), after Prepare for the
    // player at ownCell. Takes the array apart on every call; Choose does it once for all colours.
    int64_t Search(const BoardArray& array, int c, int depth);
    void Prepare(const HexGeometry& g, int colours, int ownCell, Evaluation eval);

  private:
    using Word = uint64_t;
    // The territory after some moves: its regions, the playable regions next to it, its value.
    struct Node {
        std::vector<Word> territory, frontier;
        int64_t value = 0;
    };
    struct WeightKey {
        int width = 0, height = 0, ownCell = -1;
        double gridWidth = 0, originX = 0;
        Evaluation eval = Evaluation::Spread;
        bool operator==(const WeightKey&) const = default;
    };
    struct CachedWeights {
        WeightKey key;
        std::vector<int> weights;
    };

    void TakeApart(const BoardArray& array);
    int64_t SearchNode(int level, int c, int depth);
    void Absorb(const Node& from, int c, Node& to);

    const HexGeometry* g_ = nullptr;
    int colours_ = 0;
    int ownCell_ = 0;
    const std::vector<int>* weights_ = nullptr;  // per cell; the start cell counts 1
    std::vector<CachedWeights> weightCache_;

    // The regions of the position: their cells (region r's from walk_[cellsStart_[r]] up to the next
    // region's), colour, summed weight and playable neighbours (from adjacent_[adjacentStart_[r]] likewise).
    int words_ = 0;
    std::vector<int> label_, walk_, cellsStart_, regionColour_, adjacentStart_, adjacent_, seenBy_;
    std::vector<int64_t> regionValue_;
    std::vector<Word> colourMask_;  // C bitsets of words_ words: the regions of each colour
    Node levels_[kMaxDepth + 1];
    std::vector<int64_t> gains_;
};

}  // namespace rules
