#pragma once
#include <cstddef>
#include <vector>

#include "rules/model/hex_geometry.h"

namespace rules {

// An integer board array: one int per cell index, the cell's colour or -1 where there is no cell. The capture
// passes also use -2 (opponent side) and -3 (to be captured) as marks.
using BoardArray = std::vector<int>;

inline constexpr int kNoCell = -1;
inline constexpr int kOpponentSide = -2;
inline constexpr int kCaptured = -3;

// Breadth-first floods over the six neighbours. s must be a valid index of the array.
// Sets the region of s's value to -1 and returns its size (0 when s is already -1).
int CountRegion(const HexGeometry& g, BoardArray& a, int s);
// Gives s's region colour c (nothing when it already has c).
void RecolorRegionInArray(const HexGeometry& g, BoardArray& a, int s, int c);
// Marks s's group with m, flooding through every value but -1, -2 and m; false when the group touches -2.
bool MarkRegion(const HexGeometry& g, BoardArray& a, int s, int m);
// Every group of values other than -1/-2 becomes -3 when it touches no -2, else -2; lowest index first.
void MarkEnclosedGroups(const HexGeometry& g, BoardArray& a);

// The capture pass on an array that already holds walls as -1: which cells a move of colour c by the player
// owning moverCell captures when opponentCell starts the other territory. Returns the marked array (-3 =
// captured). The mover's territory must already have colour c.
BoardArray CapturePass(const HexGeometry& g, BoardArray a, int moverCell, int opponentCell, int c);
// Groups that touch neither territory (islands and missing cells are -1 in a) become -3.
BoardArray CutOffPass(const HexGeometry& g, BoardArray a, int zone0, int zone1);
// A copy of a with every value equal to wall replaced by -1.
BoardArray WithWalls(const BoardArray& a, int wall);

}  // namespace rules
