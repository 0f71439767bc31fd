#pragma once
// The one flood of the board: breadth first from a start cell, neighbours in HexGeometry's order.
#include <cstddef>
#include <vector>

#include "rules/model/hex_geometry.h"

namespace rules {

// Visits the cells reached from s (s itself is the caller's) and appends them to walk after s: join(n) is
// asked once per neighbour met and says whether n is taken; it must also mark n so that it is not taken
// again. The order is the order the board's cells start their flips in, which the animation shows: keep it
// breadth first.
template <class Join>
void FloodOnto(const HexGeometry& g, std::vector<int>& walk, int s, Join&& join) {
    size_t pos = walk.size();
    walk.push_back(s);
    for (; pos < walk.size(); ++pos) {
        for (int n : g.Neighbours(walk[pos])) {
            if (n >= 0 && join(n)) walk.push_back(n);
        }
    }
}

// The same into a walk list of its own.
template <class Join>
void Flood(const HexGeometry& g, std::vector<int>& walk, int s, Join&& join) {
    walk.clear();
    FloodOnto(g, walk, s, join);
}

// A walk list per thread, so that the computer's thousands of floods allocate nothing. Not for a flood
// started inside another's join.
std::vector<int>& FloodWalk(size_t capacity);

template <class Join>
void Flood(const HexGeometry& g, int s, Join&& join) {
    Flood(g, FloodWalk(static_cast<size_t>(g.size())), s, join);
}

}  // namespace rules
