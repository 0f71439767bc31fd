/*
 * Adapts an OConfig document to the board model's key/value interface and reads a board section
 * from it. Set stores a value as an integer list, an integer or a string, whichever parses first
 * in that order; Get returns the stored text, or nothing for a missing key.
 */
#include "rules/board/config_store.h"

#include <vector>

#include "rules/model/saved_board.h"

std::optional<std::string> ConfigKeyValueStore::Get(const std::string& key) const {
    const auto& values = doc_.GetValues();
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

void ConfigKeyValueStore::Set(const std::string& key, const std::string& value) {
    if (auto list = rules::ParseSavedIntList(value, value.size())) {
        const std::vector<int32_t> ints(list->begin(), list->end());
        doc_.SetIntArray(key, ints, ' ');
    } else if (auto v = rules::ParseSavedInt(value)) {
        doc_.SetInt(key, *v);
    } else {
        doc_.SetString(key, value);
    }
}

rules::BoardConfig ReadBoardConfig(OConfig& doc, const std::string& section) {
    namespace k = rules::config_keys;
    // Each key is the section name with the key's suffix appended.
    auto i = [&](const char* suffix) { return doc.GetInt(section + suffix, 0); };
    rules::BoardConfig c;
    c.top = i(k::kTop);
    c.left = i(k::kLeft);
    c.width = i(k::kWidth);
    c.height = i(k::kHeight);
    c.gridWidth = doc.GetDouble(section + k::kGridWidth, 0);
    c.gridHeight = doc.GetDouble(section + k::kGridHeight, 0);
    c.cellWidth = i(k::kCellWidth);
    c.cellHeight = i(k::kCellHeight);
    c.colors = i(k::kColors);
    c.islands = i(k::kIslands);
    c.landmass = i(k::kLandmass);
    c.skips = i(k::kSkips);
    return c;
}
