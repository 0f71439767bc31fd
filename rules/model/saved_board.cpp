/*
 * Reads and writes the integer text forms of a saved board, then checks a stored board against the
 * geometry, kind and colour count before returning it. ParseSavedBoard reads the field first, then
 * player, state, island seeds and skip count. It stops at the first bad value and reports why
 * through error. WriteSavedBoard writes the same keys plus the size, and writes the island and
 * skip keys only for the kinds whose parser reads them.
 */
#include "rules/model/saved_board.h"

#include <climits>
#include <cstdlib>

#include "platform/parse_int.h"

namespace rules {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// One integer token at text[pos..] (decimal, or hex after "0x"); advances pos. Refused past the int range.
std::optional<int> ReadInt(const std::string& t, size_t& pos) {
    // used counts the characters taken and clamped flags a value pushed to the limits, so
    // 99999999999 is refused rather than read as INT_MAX.
    const platform::LeadingInt v =
        platform::ReadLeadingInt(std::string_view(t).substr(pos), INT_MIN, INT_MAX, 0);
    if (v.used == 0 || v.clamped) return std::nullopt;
    pos += v.used;
    return static_cast<int>(v.value);
}

}  // namespace

std::optional<int> ParseSavedInt(const std::string& t) {
    size_t pos = 0;
    while (pos < t.size() && IsBlank(t[pos])) ++pos;
    auto v = ReadInt(t, pos);
    if (!v) return std::nullopt;
    while (pos < t.size() && IsBlank(t[pos])) ++pos;
    // Only blanks may follow the number, so "1 2" is refused here.
    if (pos != t.size()) return std::nullopt;
    return v;
}

std::optional<std::vector<int>> ParseSavedIntList(const std::string& t, size_t maxCount) {
    size_t pos = 0;
    while (pos < t.size() && IsBlank(t[pos])) ++pos;
    // The list must open with '[', which refuses "1 2]".
    if (pos >= t.size() || t[pos] != '[') return std::nullopt;
    ++pos;
    std::vector<int> out;
    for (;;) {
        while (pos < t.size() && IsBlank(t[pos])) ++pos;
        // Text that ends before the closing ']' is refused, as with "[1 2".
        if (pos >= t.size()) return std::nullopt;
        if (t[pos] == ']') {
            ++pos;
            break;
        }
        // Checked before reading each value, so "[1 2 3]" with a cap of 2 fails at the third
        // value, and a huge list is never stored in full.
        if (out.size() >= maxCount) return std::nullopt;
        auto v = ReadInt(t, pos);
        if (!v) return std::nullopt;
        // A value must end at a blank or ']', which refuses "[1,2]" and "[1 x 2]".
        if (pos < t.size() && !IsBlank(t[pos]) && t[pos] != ']') return std::nullopt;
        out.push_back(*v);
    }
    while (pos < t.size() && IsBlank(t[pos])) ++pos;
    if (pos != t.size()) return std::nullopt;
    return out;
}

std::string FormatSavedIntList(const std::vector<int>& values) {
    std::string s = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) s += ' ';
        s += std::to_string(values[i]);
    }
    return s + "]";
}

std::optional<SavedBoard> ParseSavedBoard(const KeyValueStore& doc, GameKind kind, const HexGeometry& g,
                                          int colours, int skipsLimit, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<SavedBoard> {
        if (error) *error = why;
        return std::nullopt;
    };
    const bool islandWalls = kind == GameKind::FixedIslands || kind == GameKind::GrowingIslands;
    const bool seeded = kind == GameKind::GrowingIslands || kind == GameKind::ChangingIslands;
    SavedBoard b;

    auto fieldText = doc.Get(saved_keys::kField);
    if (!fieldText) return fail("the saved board has no field");
    // The geometry's size is the cap, so a longer list fails inside the parse and a shorter one
    // fails at the length check below.
    auto field = ParseSavedIntList(*fieldText, static_cast<size_t>(g.size()));
    if (!field) return fail("the saved field is not a list of the board's size");
    if (field->size() != static_cast<size_t>(g.size())) return fail("the saved field has the wrong length");
    // Kinds with island walls in the field may also store the island colour, whose value is
    // colours itself; with colours = 6, Plain accepts 0..5 and FixedIslands 0..6.
    const int maxColour = islandWalls ? colours : colours - 1;
    for (int i = 0; i < g.size(); ++i) {
        const int v = (*field)[i];
        // Outside cells must be exactly -1, and inside cells can never be -1 because it is below
        // the range.
        if (!g.InHexagon(i)) {
            if (v != -1) return fail("the saved field has a cell outside the hexagon");
        } else if (v < 0 || v > maxColour) {
            return fail("the saved field has a colour out of range");
        }
    }
    // Checked after the range loop, so both start cells are known to be inside the hexagon.
    for (int p = 0; p < 2; ++p)
        if ((*field)[g.ZoneCell(p)] == colours) return fail("a start cell is an island");
    b.field = std::move(*field);

    auto readInt = [&](const char* key, int* out) {
        auto text = doc.Get(key);
        if (!text) return true;  // missing reads as 0
        auto v = ParseSavedInt(*text);
        if (!v) return false;
        *out = *v;
        return true;
    };
    if (!readInt(saved_keys::kPlayer, &b.player) || (b.player != 0 && b.player != 1))
        return fail("the saved player is out of range");
    // Only seeded kinds may store state 2; the others accept only 0 or 1.
    const int maxState = seeded ? 2 : 1;
    if (!readInt(saved_keys::kState, &b.state) || b.state < 0 || b.state > maxState)
        return fail("the saved state is out of range");

    if (seeded) {
        // A missing island key leaves islands empty. GrowingIslands also needs each seed on an
        // island cell, while ChangingIslands needs it only inside the hexagon.
        if (auto text = doc.Get(saved_keys::kIslands)) {
            auto seeds = ParseSavedIntList(*text, kMaxIslandSeeds);
            if (!seeds) return fail("the saved island list is damaged");
            for (int s : *seeds) {
                if (!g.InHexagon(s)) return fail("a saved island seed lies outside the board");
                if (kind == GameKind::GrowingIslands && b.field[s] != colours)
                    return fail("a saved island seed is not on an island");
            }
            b.islands = std::move(*seeds);
        }
    }
    if (kind == GameKind::ChangingIslands) {
        if (!readInt(saved_keys::kSkips, &b.skips) || b.skips < 0)
            return fail("the saved island move count is out of range");
        // Too many skips is capped rather than refused, so a saved 99 loads as skipsLimit.
        if (b.skips > skipsLimit) b.skips = skipsLimit;
    }
    return b;
}

void WriteSavedBoard(const SavedBoard& b, GameKind kind, KeyValueStore& doc) {
    doc.Set(saved_keys::kPlayer, std::to_string(b.player));
    // Nothing reads the size back; the parser takes the length from the geometry.
    doc.Set(saved_keys::kSize, std::to_string(b.field.size()));
    doc.Set(saved_keys::kField, FormatSavedIntList(b.field));
    doc.Set(saved_keys::kState, std::to_string(b.state));
    // Seeds are written only for the two seeded kinds and skips only for ChangingIslands, matching
    // what ParseSavedBoard reads for each kind.
    if (kind == GameKind::GrowingIslands || kind == GameKind::ChangingIslands)
        doc.Set(saved_keys::kIslands, FormatSavedIntList(b.islands));
    if (kind == GameKind::ChangingIslands) doc.Set(saved_keys::kSkips, std::to_string(b.skips));
}

}  // namespace rules
