/*
 * Flood fills over a BoardArray that erase, recolour or mark one-value regions, plus two capture
 * passes built from them. CapturePass and CutOffPass take the array by value and flood copies to
 * learn which cells a territory reaches. They mark those cells -2 and then let MarkEnclosedGroups
 * turn every group not touching -2 into -3.
 */
#include "rules/model/board_array.h"

#include <cstddef>

#include "rules/model/flood.h"

namespace rules {

std::vector<int>& FloodWalk(size_t capacity) {
    thread_local std::vector<int> list;
    // Each thread gets its own list, whose capacity is raised to at least capacity but never
    // shrunk.
    if (list.capacity() < capacity) list.reserve(capacity);
    return list;
}

int CountRegion(const HexGeometry& g, BoardArray& a, int s) {
    const int v = a[s];
    if (v == kNoCell) return 0;
    // The start is erased before flooding, and the callback erases each cell it accepts, so no
    // cell is accepted twice.
    a[s] = kNoCell;
    int count = 1;
    Flood(g, s, [&](int n) {
        if (a[n] != v) return false;
        a[n] = kNoCell;
        ++count;
        return true;
    });
    return count;
}

void RecolorRegionInArray(const HexGeometry& g, BoardArray& a, int s, int c) {
    const int v = a[s];
    // The callback relies on changed values to tell recoloured cells apart, so it needs c to
    // differ from v.
    if (v == c) return;
    a[s] = c;
    Flood(g, s, [&](int n) {
        if (a[n] != v) return false;
        a[n] = c;
        return true;
    });
}

bool MarkRegion(const HexGeometry& g, BoardArray& a, int s, int m) {
    a[s] = m;
    bool enclosed = true;
    Flood(g, s, [&](int n) {
        const int v = a[n];
        // The flood stops at -2 but records the contact; any other non-wall value is taken in, so
        // a group spans colours.
        if (v == kOpponentSide) {
            enclosed = false;
            return false;
        }
        if (v == kNoCell || v == m) return false;
        a[n] = m;
        return true;
    });
    return enclosed;
}

void MarkEnclosedGroups(const HexGeometry& g, BoardArray& a) {
    for (size_t i = 0; i < a.size(); ++i) {
        const int v = a[i];
        if (v == kNoCell || v == kOpponentSide) continue;
        const int s = static_cast<int>(i);
        // An open group is first painted -3 and then repainted -2 through those cells, so later
        // indices of that group are skipped.
        if (!MarkRegion(g, a, s, kCaptured)) MarkRegion(g, a, s, kOpponentSide);
    }
}

BoardArray CapturePass(const HexGeometry& g, BoardArray a, int moverCell, int opponentCell, int c) {
    BoardArray b = a;
    // a loses the mover's region, and b is the board after the move with the opponent's reach
    // erased. Cells gone from b but still in a are the opponent's side.
    CountRegion(g, a, moverCell);
    RecolorRegionInArray(g, b, moverCell, c);
    CountRegion(g, b, opponentCell);
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != kNoCell && b[i] == kNoCell) a[i] = kOpponentSide;
    MarkEnclosedGroups(g, a);
    return a;
}

BoardArray CutOffPass(const HexGeometry& g, BoardArray a, int zone0, int zone1) {
    const BoardArray b = a;
    CountRegion(g, a, zone0);
    CountRegion(g, a, zone1);
    // The cells erased from either territory become -2, so only groups touching neither become -3.
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] == kNoCell && b[i] != kNoCell) a[i] = kOpponentSide;
    MarkEnclosedGroups(g, a);
    return a;
}

BoardArray WithWalls(const BoardArray& a, int wall) {
    BoardArray out = a;
    for (int& v : out)
        if (v == wall) v = kNoCell;
    return out;
}

}  // namespace rules
