/*
 * Maps a hexagonal board stored in a width-by-height rectangle to cell indices, neighbours and
 * pixel positions. Row r holds width - |mid() - r| cells from column 0, so indices past that count
 * are in the rectangle but not on the board. The constructor fills the inside flags and six
 * neighbour indices per cell, with -1 for each off-board side.
 */
#include "rules/model/hex_geometry.h"

#include <cmath>
#include <cstdlib>

namespace rules {

HexGeometry::HexGeometry(int width, int height, int left, int top, double gridWidth, double gridHeight,
                         int cellWidth, int cellHeight)
    : width_(width),
      height_(height),
      left_(left),
      top_(top),
      gridWidth_(gridWidth),
      gridHeight_(gridHeight),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight) {
    // A non-positive dimension zeroes both, and no tables are built.
    if (width_ <= 0 || height_ <= 0) {
        width_ = height_ = 0;
        return;
    }
    const int n = size();
    inside_.assign(n, false);
    neighbours_.assign(n, {-1, -1, -1, -1, -1, -1});
    for (int i = 0; i < n; ++i) {
        int c = 0, r = 0;
        if (!IndexToColRow(i, &c, &r)) continue;
        inside_[i] = true;
        ++cellCount_;
        const int m = mid();
        std::array<int, 6>& nb = neighbours_[i];
        nb[0] = ColRowToIndex(c - 1, r);
        nb[1] = ColRowToIndex(c + 1, r);
        nb[2] = ColRowToIndex(c, r - 1);
        nb[3] = ColRowToIndex(c, r + 1);
        // Diagonals depend on the half. Above mid() the next row is one cell longer, so (c, r)
        // touches (c+1, r+1) and (c-1, r-1). Below mid() this is mirrored. On mid() both adjacent
        // rows are shorter, so both diagonals are at c-1.
        if (r < m) {
            nb[4] = ColRowToIndex(c + 1, r + 1);
            nb[5] = ColRowToIndex(c - 1, r - 1);
        } else if (r > m) {
            nb[4] = ColRowToIndex(c - 1, r + 1);
            nb[5] = ColRowToIndex(c + 1, r - 1);
        } else {
            nb[4] = ColRowToIndex(c - 1, r + 1);
            nb[5] = ColRowToIndex(c - 1, r - 1);
        }
    }
}

bool HexGeometry::IndexToColRow(int i, int* col, int* row) const {
    if (i < 0 || i >= size()) return false;
    *col = i % width_;
    *row = i / width_;
    // With width 9 and mid() 4, row 0 keeps columns 0 to 4. Index 5 is column 5 of row 0, so it
    // returns false.
    return *col < width_ - std::abs(mid() - *row);
}

int HexGeometry::ColRowToIndex(int col, int row) const {
    if (col < 0 || row < 0 || row >= height_) return -1;
    if (col >= width_ - std::abs(mid() - row)) return -1;
    return col + row * width_;
}

double HexGeometry::CellX(int col, int row) const {
    // Each row away from mid() is shifted by half a grid width, which centres the shorter rows.
    return left_ + std::abs(mid() - row) * gridWidth_ * 0.5 + col * gridWidth_;
}

double HexGeometry::CellY(int, int row) const {
    return top_ + row * gridHeight_;
}

// It fills x and y even for a cell off the hexagon; the result tells whether the cell is on the
// board.
bool HexGeometry::CellPosition(int i, double* x, double* y) const {
    if (width_ <= 0) return false;
    const int col = i % width_, row = i / width_;
    *x = CellX(col, row);
    *y = CellY(col, row);
    return InHexagon(i);
}

// Returns the first on-board cell whose truncated centre is within half the smaller cell side of
// the point, found by a linear scan; -1 if there is none.
int HexGeometry::CellAtPoint(int x, int y) const {
    const int radius = cellHeight_ < cellWidth_ ? cellHeight_ / 2 : cellWidth_ / 2;
    for (int i = 0; i < size(); ++i) {
        if (!inside_[i]) continue;
        double px = 0, py = 0;
        CellPosition(i, &px, &py);
        const double cx = std::trunc(px + cellWidth_ / 2), cy = std::trunc(py + cellHeight_ / 2);
        const double d = std::trunc(std::sqrt((cx - x) * (cx - x) + (cy - y) * (cy - y)));
        if (d <= radius) return i;
    }
    return -1;
}

}  // namespace rules
