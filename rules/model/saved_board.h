#pragma once
#include <optional>
#include <string>
#include <vector>

#include "rules/model/board_config.h"
#include "rules/model/hex_geometry.h"
#include "rules/model/key_value_store.h"

namespace rules {

// Keys of a saved board document.
namespace saved_keys {
inline constexpr const char* kPlayer = "xgame.player";
inline constexpr const char* kSize = "xgame.size";  // written, never read
inline constexpr const char* kField = "xgame.field";
inline constexpr const char* kState = "xgame.state";
inline constexpr const char* kIslands = "xgame.islands";  // kinds 2 and 3
inline constexpr const char* kSkips = "xgame.skips";      // kind 3
}  // namespace saved_keys

struct SavedBoard {
    std::vector<int> field;  // colour per index, -1 outside the hexagon
    int player = 0;
    int state = 0;
    std::vector<int> islands;
    int skips = 0;
};

// Integer forms of the document: decimal with an optional sign (or 0x hex) and "[v v v]" lists.
std::optional<int> ParseSavedInt(const std::string& text);
std::optional<std::vector<int>> ParseSavedIntList(const std::string& text, size_t maxCount);
std::string FormatSavedIntList(const std::vector<int>& values);

// Reads and checks a saved board for a board of this kind, geometry and colour count (island colour =
// colours). skipsLimit is the section's S (the saved count is capped there). On failure returns nothing and
// says why.
std::optional<SavedBoard> ParseSavedBoard(const KeyValueStore& doc, GameKind kind, const HexGeometry& g,
                                          int colours, int skipsLimit, std::string* error);
void WriteSavedBoard(const SavedBoard& board, GameKind kind, KeyValueStore& doc);

}  // namespace rules
