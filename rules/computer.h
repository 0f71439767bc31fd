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
class ComputerPlayer {
  public:
    static constexpr int kMaxDepth = 4;
    ComputerChoice Choose(const HexGeometry& g, const BoardArray& board, int colours, int player,
                          const Thresholds& t);

    // The value of playing c on array with follow-ups to depth (1..4), after Prepare for the player at
    // ownCell.
    int64_t Search(const BoardArray& array, int c, int depth);
    void Prepare(const HexGeometry& g, int colours, int ownCell, Evaluation eval);

  private:
    int64_t Evaluate(const BoardArray& array);

    const HexGeometry* g_ = nullptr;
    int colours_ = 0;
    int ownCell_ = 0;
    std::vector<int> weights_;  // weight of each cell relative to ownCell_ under the chosen evaluation
    std::vector<BoardArray> levels_;
    std::vector<uint32_t> seen_;
    uint32_t stamp_ = 0;
    std::vector<int> walk_;
};

}  // namespace rules
