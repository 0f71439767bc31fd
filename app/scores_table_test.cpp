#include "app/scores_table.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Row = std::tuple<int32_t, std::string, std::string, std::string>;  // score, date, name, table

std::vector<Row> BestFirst(const TScoresTable& t) {
    std::vector<Row> out;
    for (auto it = t.records().rbegin(); it != t.records().rend(); ++it)
        out.emplace_back(it->first, it->second.Date, it->second.Name, it->second.TableId);
    return out;
}

std::string Text(TScoresTable& t) {
    std::string s;
    EXPECT_TRUE(t.SaveToText(s));
    return s;
}

struct LoadCase {
    const char* what;
    std::string in;
    std::vector<Row> records;
    std::string out;
};

TEST(ScoresTable, TextFormLoadsAndWrites) {
    const std::vector<LoadCase> cases = {
        {"empty", "", {}, ""},
        {"one line without LF", "1-2-99\tAnn\t0\t5", {{5, "1-2-99", "Ann", "0"}}, "1-2-99\tAnn\t0\t5\n"},
        {"CR LF", "1-2-99\tAnn\t0\t5\r\n", {{5, "1-2-99", "Ann", "0"}}, "1-2-99\tAnn\t0\t5\n"},
        {"two TABs dropped, the next line whole",
         "d\tBob\t0\nd\tAnn\t1\t7\n",
         {{7, "d", "Ann", "1"}},
         "d\tAnn\t1\t7\n"},
        {"four TABs dropped, the next line whole",
         "d\tBob\t0\t3\tx\nd\tAnn\t1\t7",
         {{7, "d", "Ann", "1"}},
         "d\tAnn\t1\t7\n"},
        {"blank lines and a lone LF", "\n\nd\tA\t2\t1\n\n", {{1, "d", "A", "2"}}, "d\tA\t2\t1\n"},
        {"scores: blanks, sign, trailing letters, none",
         "a\tN\t0\t 42\nb\tN\t0\t-5\nc\tN\t0\t12ab\nd\tN\t0\tx\n",
         {{42, "a", "N", "0"}, {12, "c", "N", "0"}, {0, "d", "N", "0"}, {-5, "b", "N", "0"}},
         "a\tN\t0\t42\nc\tN\t0\t12\nd\tN\t0\t0\nb\tN\t0\t-5\n"},
        {"a score past 32 bits stops at the end of the range",
         "a\tN\t0\t99999999999\nb\tN\t0\t-99999999999",
         {{2147483647, "a", "N", "0"}, {-2147483648, "b", "N", "0"}},
         "a\tN\t0\t2147483647\nb\tN\t0\t-2147483648\n"},
        // The end of the text reads like a final LF: the same line gives the same record either way.
        {"a last TAB is a fourth one, as before an LF", "a\tN\t0\t9\t", {}, ""},
        {"a third TAB at the very end leaves an empty score",
         "a\tN\t0\t",
         {{0, "a", "N", "0"}},
         "a\tN\t0\t0\n"},
        {"a third TAB before the LF leaves an empty score",
         "a\tN\t0\t\n",
         {{0, "a", "N", "0"}},
         "a\tN\t0\t0\n"},
        {"a TAB before the LF is a fourth one",
         "a\tN\t0\t9\t\nb\tN\t0\t1",
         {{1, "b", "N", "0"}},
         "b\tN\t0\t1\n"},
        {"a last CR is ignored, as before an LF", "a\tN\t0\t9\r", {{9, "a", "N", "0"}}, "a\tN\t0\t9\n"},
        // Names can only hold what the name field lets through.
        {"name filtered on load", "d\tA\x01n\x7fn\xe9\t0\t3\n", {{3, "d", "Ann", "0"}}, "d\tAnn\t0\t3\n"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        TScoresTable t;
        EXPECT_TRUE(t.LoadFromText(c.in));
        EXPECT_EQ(BestFirst(t), c.records);
        EXPECT_EQ(Text(t), c.out);
    }
}

TEST(ScoresTable, SaveAppendsAndRoundTrips) {
    TScoresTable t;
    t.AddRecord("1-1-120\tAnn\t0\t  10");
    t.AddRecord("2-1-120\tBob\t101\t30");
    t.AddRecord("3-1-120\tCid\t302\t-1");
    std::string out = "prefix";
    t.SaveToText(out);
    EXPECT_EQ(out, "prefix2-1-120\tBob\t101\t30\n1-1-120\tAnn\t0\t10\n3-1-120\tCid\t302\t-1\n");
    TScoresTable back;
    back.LoadFromText(out.substr(6));
    EXPECT_EQ(BestFirst(back), BestFirst(t));
    EXPECT_EQ(Text(back), out.substr(6));
}

TEST(ScoresTable, EqualScoresLatestAddedFirstAndAReadReversesThem) {
    TScoresTable t;
    t.AddRecord("first\tA\t0\t5");
    t.AddRecord("second\tA\t0\t5");
    t.AddRecord("top\tA\t0\t6");
    const std::string text = Text(t);
    EXPECT_EQ(text, "top\tA\t0\t6\nsecond\tA\t0\t5\nfirst\tA\t0\t5\n");
    TScoresTable back;
    back.LoadFromText(text);
    EXPECT_EQ(Text(back), "top\tA\t0\t6\nfirst\tA\t0\t5\nsecond\tA\t0\t5\n");
}

TEST(ScoresTable, TenLinesPerNameAndTable) {
    TScoresTable t;
    // Eleven of Ann in table 0: the one added first among the two lowest is not written.
    t.AddRecord("old\tAnn\t0\t1");
    t.AddRecord("new\tAnn\t0\t1");
    for (int i = 2; i <= 10; ++i) t.AddRecord("d\tAnn\t0\t" + std::to_string(i));
    // Other names and tables have limits of their own.
    t.AddRecord("d\tBob\t0\t1");
    t.AddRecord("d\tAnn\t1\t1");
    const std::string text = Text(t);
    EXPECT_EQ(text.find("old\t"), std::string::npos);
    EXPECT_NE(text.find("new\tAnn\t0\t1\n"), std::string::npos);
    EXPECT_NE(text.find("d\tBob\t0\t1\n"), std::string::npos);
    EXPECT_NE(text.find("d\tAnn\t1\t1\n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12);
    EXPECT_EQ(t.records().size(), 13u);  // only the text form is capped

    // A second write counts afresh.
    EXPECT_EQ(Text(t), text);
    // After a read the dropped record is gone.
    TScoresTable back;
    back.LoadFromText(text);
    EXPECT_EQ(back.records().size(), 12u);
}

TEST(ScoresTable, NameAndTableAreKeptApartWhenCapping) {
    // "Ann20" in table 1 and "Ann" in table 201 would both count as "Ann201" if the parts were joined.
    TScoresTable t;
    for (int i = 0; i < 10; ++i) t.AddRecord("d\tAnn20\t1\t" + std::to_string(100 + i));
    for (int i = 0; i < 10; ++i) t.AddRecord("d\tAnn\t201\t" + std::to_string(i));
    const std::string text = Text(t);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 20);
}

TEST(ScoresTable, RemoveTableMatchesTheWholeId) {
    TScoresTable t;
    t.AddRecord("d\tA\t2\t1");
    t.AddRecord("d\tA\t201\t2");
    t.AddRecord("d\tA\t20\t3");
    t.RemoveTable("7");
    EXPECT_EQ(t.records().size(), 3u);
    t.RemoveTable("2");
    EXPECT_EQ(Text(t), "d\tA\t20\t3\nd\tA\t201\t2\n");
    t.Clear();
    EXPECT_TRUE(t.records().empty());
    EXPECT_EQ(Text(t), "");
}

TEST(ScoresTable, AddRecordFields) {
    const std::vector<std::pair<std::string, Row>> cases = {
        {"x", {0, "", "", ""}},
        {"d\tAnn", {0, "d", "", ""}},  // the score is the text after the last TAB
        {"d\tAnn\t0\t      7", {7, "d", "Ann", "0"}},
        {"d\tAnn\t0\t7\t8", {8, "d", "Ann", "0"}},  // a fourth TAB starts a new score text
        // A name never carries a line end or a control into the text form; neither do the other fields.
        {"d\r\tA\nn\r\x1f\t1\n\t4", {4, "d", "An", "1"}},
    };
    for (const auto& [line, row] : cases) {
        SCOPED_TRACE(line);
        TScoresTable t;
        EXPECT_TRUE(t.AddRecord(line));
        EXPECT_EQ(BestFirst(t), std::vector<Row>{row});
        TScoresTable back;
        back.LoadFromText(Text(t));
        EXPECT_EQ(BestFirst(back), std::vector<Row>{row});
    }
}

TEST(ScoresTable, TableIds) {
    EXPECT_EQ(TScoresTable::TableIdOf(0, 0), "0");
    EXPECT_EQ(TScoresTable::TableIdOf(2, 1), "201");
    EXPECT_EQ(TScoresTable::TableIdOf(3, 2), "302");
}

}  // namespace
