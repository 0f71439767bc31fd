#pragma once
#include <cstdint>
#include <vector>

#include "rules/board_array.h"
#include "rules/hex_geometry.h"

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
    ComputerChoice Choose(const HexGeometry& g, const BoardArray& board, int colours, int player,
                          const Thresholds& t);

    // The value of playing c (0 <= c < C) on array with follow-ups to depth (1..4), after Prepare for the
    // player at ownCell.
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

    // The regions of the position: colour, summed weight, playable neighbours (start offsets into adjacent_).
    int words_ = 0;
    std::vector<int> label_, walk_, regionColour_, adjacentStart_, adjacent_, seenBy_;
    std::vector<int64_t> regionValue_;
    std::vector<Word> colourMask_;  // C bitsets of words_ words: the regions of each colour
    Node levels_[kMaxDepth + 1];
    std::vector<int64_t> gains_;
};

}  // namespace rules
