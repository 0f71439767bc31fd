/*
 * Holds score records in one multimap and converts them to and from tab-separated lines. Names
 * pass through FilterNameChars, and the date and table id lose their TAB, LF and CR, so no stored
 * field can split a line. Loading appends to the records already held, while saving writes the
 * best scores first and limits the lines per name and table. counters_ is used only during
 * SaveToText.
 */
#include "app/scores_table.h"

#include <algorithm>
#include <limits>

#include "app/player_name.h"
#include "platform/parse_int.h"

namespace {

// Date and table id come from the program itself; only the separators could break the text form.
std::string WithoutSeparators(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (const char c : field)
        if (c != '\t' && c != '\n' && c != '\r') out += c;
    return out;
}

}  // namespace

std::string TScoresTable::TableIdOf(int gameKind, int level) {
    // Game kind 2 at level 5 gives "205".
    return std::to_string(gameKind * 100 + level);
}

int32_t TScoresTable::ReadScore(std::string_view text) {
    return static_cast<int32_t>(platform::DecimalPrefix(text, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
}

void TScoresTable::Add(int32_t score, std::string_view date, std::string_view name,
                       std::string_view tableId) {
    // multimap::insert places the record after every record of equal score.
    records_.insert(
        {score, TScoresTableRec{WithoutSeparators(date), FilterNameChars(name), WithoutSeparators(tableId)}});
}

bool TScoresTable::AddRecord(std::string_view line) {
    std::string_view fields[3];
    int n = 0;
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\t') continue;
        // Only the first three fields are kept; for "d\tA\t2\tx\t5" the score is read from "5" and
        // "x" is dropped. With fewer TABs the missing fields stay empty, and a line with no TAB at
        // all becomes an empty record whose score is read from the whole line.
        if (n < 3) fields[n] = line.substr(start, i - start);
        ++n;
        start = i + 1;
    }
    Add(ReadScore(line.substr(start)), fields[0], fields[1], fields[2]);
    return true;
}

bool TScoresTable::LoadFromText(std::string_view text) {
    int n = 0;
    std::string field, saved[3];
    const auto endLine = [&] {
        // n counts the TABs in the line, so only lines with exactly three add a record; the text
        // after the third TAB is the score.
        if (n == 3) Add(ReadScore(field), saved[0], saved[1], saved[2]);
        n = 0;
        field.clear();
    };
    for (const char c : text) {
        if (c == '\n') {
            endLine();
        } else if (c == '\t') {
            ++n;
            // Past the third TAB nothing more is saved, and the count above three makes endLine
            // drop the line.
            if (n <= 3) saved[n - 1] = field;
            field.clear();
        } else if (c != '\r') {
            field += c;
        }
    }
    // The end of the text ends a last line exactly as its LF would.
    if (!text.empty() && text.back() != '\n') endLine();
    return true;
}

bool TScoresTable::SaveToText(std::string& out) {
    // Zeroing the counts instead of clearing the map keeps its keys, and every save starts
    // counting from zero.
    for (auto& [key, count] : counters_) count = 0;
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
        const TScoresTableRec& r = it->second;
        // A TAB keeps (name, table) pairs apart: no field can hold one.
        if (++counters_[r.Name + '\t' + r.TableId] > kLinesPerNameAndTable) continue;
        out += r.Date;
        out += '\t';
        out += r.Name;
        out += '\t';
        out += r.TableId;
        out += '\t';
        out += std::to_string(it->first);
        out += '\n';
    }
    return true;
}

void TScoresTable::Clear() {
    records_.clear();
    counters_.clear();
}

void TScoresTable::RemoveTable(std::string_view tableId) {
    std::erase_if(records_, [tableId](const auto& entry) { return entry.second.TableId == tableId; });
}
