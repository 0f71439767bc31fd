#include "rules/model/board_array.h"

#include <cstddef>

namespace rules {
namespace {

// Floods keep their walk list here so the computer's thousands of floods allocate nothing.
std::vector<int>& WalkList(size_t capacity) {
    thread_local std::vector<int> list;
    list.clear();
    if (list.capacity() < capacity) list.reserve(capacity);
    return list;
}

}  // namespace

int CountRegion(const HexGeometry& g, BoardArray& a, int s) {
    const int v = a[s];
    if (v == kNoCell) return 0;
    std::vector<int>& walk = WalkList(a.size());
    a[s] = kNoCell;
    walk.push_back(s);
    int count = 1;
    for (size_t pos = 0; pos < walk.size(); ++pos) {
        for (int n : g.Neighbours(walk[pos])) {
            if (n >= 0 && a[n] == v) {
                a[n] = kNoCell;
                ++count;
                walk.push_back(n);
            }
        }
    }
    return count;
}

void RecolorRegionInArray(const HexGeometry& g, BoardArray& a, int s, int c) {
    const int v = a[s];
    if (v == c) return;
    std::vector<int>& walk = WalkList(a.size());
    a[s] = c;
    walk.push_back(s);
    for (size_t pos = 0; pos < walk.size(); ++pos) {
        for (int n : g.Neighbours(walk[pos])) {
            if (n >= 0 && a[n] == v) {
                a[n] = c;
                walk.push_back(n);
            }
        }
    }
}

bool MarkRegion(const HexGeometry& g, BoardArray& a, int s, int m) {
    std::vector<int>& walk = WalkList(a.size());
    a[s] = m;
    walk.push_back(s);
    bool enclosed = true;
    for (size_t pos = 0; pos < walk.size(); ++pos) {
        for (int n : g.Neighbours(walk[pos])) {
            if (n < 0) continue;
            const int v = a[n];
            if (v == kOpponentSide) {
                enclosed = false;
            } else if (v != kNoCell && v != m) {
                a[n] = m;
                walk.push_back(n);
            }
        }
    }
    return enclosed;
}

void MarkEnclosedGroups(const HexGeometry& g, BoardArray& a) {
    for (size_t i = 0; i < a.size(); ++i) {
        const int v = a[i];
        if (v == kNoCell || v == kOpponentSide) continue;
        const int s = static_cast<int>(i);
        if (!MarkRegion(g, a, s, kCaptured)) MarkRegion(g, a, s, kOpponentSide);
    }
}

BoardArray CapturePass(const HexGeometry& g, BoardArray a, int moverCell, int opponentCell, int c) {
    BoardArray b = a;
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
