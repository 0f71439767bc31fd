#pragma once
// Test access to a board's cells.
#include <vector>

#include "rules/model/board_model.h"

namespace rules::testing {

struct BoardAccess {
    // Overwrites the colours (-1 entries are ignored) as a restore would.
    static void SetColours(BoardModel& board, const std::vector<int>& colours, int player) {
        const HexGeometry& g = board.geometry_;
        for (int i = 0; i < g.size() && i < static_cast<int>(colours.size()); ++i) {
            if (!g.InHexagon(i) || colours[i] < 0) continue;
            CellState& cell = board.cells_[i];
            cell = CellState{};
            cell.colour = colours[i];
            cell.picture = colours[i];
            cell.currentClip = ++cell.clonesMade;
        }
        board.currentPlayer_ = player;
        board.RecountPlayable(true);
        board.ShowTerritories();
    }
    // One cell's colour, changed in place as a step of the rules would.
    static int& Colour(BoardModel& board, int i) { return board.cells_[static_cast<size_t>(i)].colour; }
    static int& PlayableTotal(BoardModel& board) { return board.playableTotal_; }
};

inline void SetColours(BoardModel& board, const std::vector<int>& colours, int player = 0) {
    BoardAccess::SetColours(board, colours, player);
}

}  // namespace rules::testing
