#pragma once
#include <array>
#include <vector>

namespace rules {

// The hexagon laid out in a W x H grid: index = col + row * W, mid = H / 2, row r holds the columns
// 0 .. W - |mid - r| - 1. Pixel positions are the top-left corners of the cell pictures.
class HexGeometry {
  public:
    HexGeometry() = default;
    HexGeometry(int width, int height, int left, int top, double gridWidth, double gridHeight, int cellWidth,
                int cellHeight);

    int width() const { return width_; }
    int height() const { return height_; }
    int mid() const { return height_ / 2; }
    int size() const { return width_ * height_; }
    double gridWidth() const { return gridWidth_; }
    double gridHeight() const { return gridHeight_; }
    int cellWidth() const { return cellWidth_; }
    int cellHeight() const { return cellHeight_; }

    // Whether i lies in the hexagon; col and row are given back whenever 0 <= i < W * H.
    bool IndexToColRow(int i, int* col, int* row) const;
    // -1 outside the hexagon.
    int ColRowToIndex(int col, int row) const;
    bool InHexagon(int i) const { return i >= 0 && i < size() && inside_[i]; }
    double CellX(int col, int row) const;
    double CellY(int col, int row) const;
    // Position of i's column and row, computed even outside the hexagon; the result tells whether i is a
    // cell.
    bool CellPosition(int i, double* x, double* y) const;
    // The lowest cell index whose hit circle holds the point, or -1.
    int CellAtPoint(int x, int y) const;

    // The six neighbours of a cell in the fixed visiting order, -1 where there is none.
    const std::array<int, 6>& Neighbours(int i) const { return neighbours_[i]; }
    int CellCount() const { return cellCount_; }
    // Player 0's start cell (left end of the middle row) and player 1's (right end).
    int ZoneCell(int player) const { return player == 0 ? mid() * width_ : (mid() + 1) * width_ - 1; }
    int RowOf(int i) const { return i / width_; }
    // Cell X of an index, whatever the index.
    double IndexX(int i) const { return CellX(i % width_, i / width_); }

  private:
    int width_ = 0, height_ = 0, left_ = 0, top_ = 0;
    double gridWidth_ = 0, gridHeight_ = 0;
    int cellWidth_ = 0, cellHeight_ = 0;
    int cellCount_ = 0;
    std::vector<bool> inside_;
    std::vector<std::array<int, 6>> neighbours_;
};

}  // namespace rules
