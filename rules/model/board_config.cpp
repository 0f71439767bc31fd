/*
 * Builds section names and checks a board section's values before a board is made.
 * ValidateBoardShape runs its tests in a fixed order and returns the first failing reason.
 * ValidateBoardConfig first requires six colours, then reuses the shape checks. It then builds a
 * HexGeometry and tests every placed cell against the screen and the button panels. An empty
 * string means every check passed.
 */
#include "rules/model/board_config.h"

#include <cmath>
#include <cstdlib>

#include "platform/screen_size.h"
#include "rules/model/hex_geometry.h"

namespace rules {

std::string SectionName(GameKind kind, int level) {
    const int k = static_cast<int>(kind);
    // An out-of-range kind or level gives an empty name instead of indexing past the tables;
    // GrowingIslands at level 1 gives honeycombdx_expert.
    if (k < 0 || k > 3 || level < 0 || level > 2) return {};
    return std::string(kSectionKinds[k]) + "_" + kSectionLevels[level];
}

std::string ValidateBoardShape(const BoardConfig& c, GameKind kind) {
    if (c.colors < 3 || c.colors > kButtonPictures) return "the colour count must be between 3 and 6";
    // The side limits run before the product test, so width * height is at most 65025 and cannot
    // overflow int.
    if (c.width > kMaxSide || c.height > kMaxSide) return "the board width or height is out of range";
    if (c.width < 2 || c.height < 1) return "the board width and height must be positive";
    // For example, height 11 needs a width of at least 6.
    if (c.width < c.height / 2 + 1) return "the board is too narrow for its height";
    if (c.width * c.height > kMaxCells) return "the board has too many cells";
    // isfinite rejects NaN, which would pass both <= 0 tests.
    if (!std::isfinite(c.gridWidth) || !std::isfinite(c.gridHeight) || c.gridWidth <= 0 || c.gridHeight <= 0)
        return "the grid pitches must be positive";
    if (c.cellWidth <= 0 || c.cellHeight <= 0) return "the cell size must be positive";
    if (kind != GameKind::Plain) {
        if (c.islands < 0 || c.islands > kMaxIslandSeeds) return "the island count is out of range";
    }
    if (kind == GameKind::FixedIslands || kind == GameKind::GrowingIslands) {
        // Landmass is checked only for kinds 1 and 2; kind 3 accepts any value.
        if (c.landmass < 0 || c.landmass >= 100) return "the landmass must be from 0 to 99 percent";
        if (c.landmass > 0 && c.islands == 0) return "a landmass needs at least one island";
    }
    return {};
}

std::string ValidateBoardConfig(const BoardConfig& c, GameKind kind) {
    if (c.colors != kButtonPictures) return "the colour count must be 6";
    std::string shape = ValidateBoardShape(c, kind);
    if (!shape.empty()) return shape;
    if (std::abs(c.left) > 100000 || std::abs(c.top) > 100000) return "the board does not fit the screen";
    HexGeometry g(c.width, c.height, c.left, c.top, c.gridWidth, c.gridHeight, c.cellWidth, c.cellHeight);
    for (int i = 0; i < g.size(); ++i) {
        double x = 0, y = 0;
        // Indices without a cell position are skipped.
        if (!g.CellPosition(i, &x, &y)) continue;
        const double right = x + c.cellWidth, bottom = y + c.cellHeight;
        if (x < 0 || y < 0 || right > platform::kScreenWidth || bottom > platform::kScreenHeight)
            return "the board does not fit the screen";
        // Only cells reaching below y 376 are tested against the panels; such a cell must lie
        // between x 120 and 680.
        if (bottom > kPanelTop && (x < kLeftPanelRight || right > kRightPanelLeft))
            return "the board overlaps the colour buttons";
    }
    return {};
}

}  // namespace rules
