#pragma once
// Every top-10 table in one container of records ordered by score, and its text form: one line per record,
// "date TAB name TAB table-id TAB score LF".
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

struct TScoresTableRec {
    std::string Date;
    std::string Name;
    std::string TableId;  // decimal text of game kind * 100 + level
};

class TScoresTable {
  public:
    // Ascending scores; a record goes after those that already have its score, so walking it backwards
    // (rbegin to rend) meets the largest score first and, among equal ones, the latest added first.
    using Records = std::multimap<int32_t, TScoresTableRec>;

    // At most this many lines per name and table reach the text form.
    static constexpr int kLinesPerNameAndTable = 10;

    // One line in the text form's layout, without its line end. Always adds a record.
    bool AddRecord(std::string_view line);
    // Adds every line with exactly three TABs to the records already held; other lines are dropped.
    bool LoadFromText(std::string_view text);
    // Appends the text form, best first and capped per name and table.
    bool SaveToText(std::string& out);
    void Clear();
    // Erases the records whose table id equals the text byte for byte.
    void RemoveTable(std::string_view tableId);

    const Records& records() const { return records_; }

    // The table id text of a game kind and level.
    static std::string TableIdOf(int gameKind, int level);
    // Leading blanks, an optional sign, then digits up to the first other character; 0 without digits.
    // Values past the 32-bit range stop at its ends.
    static int32_t ReadScore(std::string_view text);

  private:
    void Add(int32_t score, std::string_view date, std::string_view name, std::string_view tableId);

    Records records_;
    std::map<std::string, int> counters_;  // used only while the text form is written
};
