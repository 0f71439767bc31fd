#pragma once
// Small boards shared by the rules tests and benches.
#include <string>
#include <vector>

#include "rules/model/board_config.h"

namespace rules::testing {

// A W x H board at the origin with pitch gw (even, so half pitches are exact).
inline BoardConfig SmallConfig(int w, int h, int colours = 6, double gw = 20) {
    BoardConfig c;
    c.width = w;
    c.height = h;
    c.gridWidth = gw;
    c.gridHeight = gw * 0.866;
    c.cellWidth = static_cast<int>(gw);
    c.cellHeight = static_cast<int>(gw * 1.15);
    c.colors = colours;
    return c;
}

// The generated sections: novice, expert, master (all kinds of a level share the geometry).
inline BoardConfig LevelConfig(int level, GameKind kind) {
    static const int side[3] = {11, 15, 19};
    static const int gw[3] = {44, 34, 28}, gh[3] = {38, 29, 24}, ch[3] = {50, 39, 32};
    static const int left[3] = {158, 145, 134}, top[3] = {85, 78, 70};
    static const int islands[3] = {2, 3, 4};
    BoardConfig c;
    c.width = c.height = side[level];
    c.gridWidth = gw[level];
    c.gridHeight = gh[level];
    c.cellWidth = gw[level];
    c.cellHeight = ch[level];
    c.left = left[level];
    c.top = top[level];
    c.colors = 6;
    if (kind != GameKind::Plain) c.islands = islands[level];
    if (kind == GameKind::FixedIslands) c.landmass = 10 + 2 * level;
    if (kind == GameKind::GrowingIslands) c.landmass = 6 + 2 * level;
    if (kind == GameKind::GrowingIslands || kind == GameKind::ChangingIslands) c.skips = 4 - level;
    return c;
}

// The configuration document's text of one section with these values.
inline std::string SectionText(const std::string& section, const BoardConfig& c) {
    std::string text = section + " = {\n";
    auto put = [&](const char* suffix, const std::string& value) {
        text += "\t" + std::string(suffix + 1) + "=" + value + "\n";
    };
    namespace k = config_keys;
    put(k::kTop, std::to_string(c.top));
    put(k::kLeft, std::to_string(c.left));
    put(k::kWidth, std::to_string(c.width));
    put(k::kHeight, std::to_string(c.height));
    put(k::kGridWidth, std::to_string(c.gridWidth));
    put(k::kGridHeight, std::to_string(c.gridHeight));
    put(k::kCellWidth, std::to_string(c.cellWidth));
    put(k::kCellHeight, std::to_string(c.cellHeight));
    put(k::kColors, std::to_string(c.colors));
    put(k::kIslands, std::to_string(c.islands));
    put(k::kLandmass, std::to_string(c.landmass));
    put(k::kSkips, std::to_string(c.skips));
    return text + "}\n";
}

}  // namespace rules::testing
