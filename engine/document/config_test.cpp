/*
 * Checks OConfig against its text form and against its getters and setters with gtest. A
 * parameterized table feeds texts to ParseString and compares the result code, the error flag and
 * the stored raw values. Other tests build documents with the setters, compare Serialize's output
 * byte for byte, then read it back and expect the same map. Damage tests check that a read stops
 * at a bad key or past the byte budget and keeps what came before. Getter tests trace how each raw
 * form is interpreted and how the error flag follows the last getter.
 */
#include "engine/document/config.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using Map = OConfig::Values;

// One parse case: the text, the expected return of ParseString and the raw values it must leave
// behind, even on failure.
struct ParseCase {
    const char* name;
    std::string text;
    int result;
    Map values;
};

// gtest prints a case by its name, not as the struct's bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseTable : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, GivesValuesAndResult) {
    const ParseCase& c = GetParam();
    OConfig doc;
    EXPECT_EQ(doc.ParseString(c.text), c.result);
    // A failed parse must leave the flag set and a good one must leave it clear.
    EXPECT_EQ(doc.Error(), c.result != 0);
    EXPECT_EQ(doc.GetValues(), c.values);
}

// A token that ends exactly at the text's end fails the read, which is why most succeeding texts
// end in a newline. A stray "=" reads as an empty name and ends the read as a success. An empty
// value before a line break takes the next token when more text follows.
const ParseCase kParseCases[] = {
    {"Empty", "", 0, {}},
    {"OnlyBlanksAndComment", " \t\r\n// just a note", 0, {}},
    {"NoTrailingLf", "a = 5", 0, {{"a", "5"}}},
    {"NameLastFails", "a = 5 b", 1, {{"a", "5"}}},
    {"SectionWithList", "s = { x = 1 y = [2 3] }\n", 0, {{"s.x", "1"}, {"s.y", "[2 3]"}}},
    {"BraceLastFails", "s = { x = 1 y = [2 3] }", 1, {{"s.x", "1"}, {"s.y", "[2 3]"}}},
    {"EmptyValueBeforeBrace", "s = { x = }\n", 0, {{"s.x", ""}}},
    {"BraceDropsOnlyLastComponent", "a.b = { c = 1 }\nd = 2\n", 0, {{"a.b.c", "1"}, {"a.d", "2"}}},
    {"NestedSections", "a = { b = { c = 1 } d = 2 } e = 3\n", 0, {{"a.b.c", "1"}, {"a.d", "2"}, {"e", "3"}}},
    {"EscapedQuote", "q = \"a\\\"b\"\n", 0, {{"q", "\"a\\\"b\""}}},
    {"PairedBackslashEndsQuote", "q = \"a\\\\\" x = 1\n", 0, {{"q", "\"a\\\\\""}, {"x", "1"}}},
    {"QuoteKeepsBlanksAndBraces", "q = \"a } b // c\"\n", 0, {{"q", "\"a } b // c\""}}},
    {"UnclosedQuoteIsClosed", "q = \"abc", 0, {{"q", "\"abc\""}}},
    {"UnclosedQuoteAfterBackslash", "q = \"abc\\", 0, {{"q", "\"abc\\\\\""}}},
    {"UnclosedBracketIsClosed", "a = [1 2\n", 0, {{"a", "[1 2\n]"}}},
    {"List", "l = { [1] }\n", 0, {{"l", "{[1]}"}}},
    {"ListDropsBetweenGroups", "l = { [1 2] note // c ] \n [3 4] }\n", 0, {{"l", "{[1 2][3 4]}"}}},
    {"ListLastFails", "l = { [1] }", 1, {}},
    {"StrayEqualsStopsWithSuccess", "a = 1\n= 5\nb = 1\n", 0, {{"a", "1"}}},
    {"CrLf", "a = 1\r\nb = 2\r\n", 0, {{"a", "1"}, {"b", "2"}}},
    {"CommentAtEnd", "a = 1 // trailing", 0, {{"a", "1"}}},
    {"NoBlanksAroundEquals", "Level=0\n", 0, {{"Level", "0"}}},
    {"BareValueKeepsEqualsAndSlashes", "a=b=c//d\n", 0, {{"a", "b=c//d"}}},
    {"DuplicateReplaces", "a=1 a=2\n", 0, {{"a", "2"}}},
    {"OpenSectionAtEndIsFine", "a = { b = 1\n", 0, {{"a.b", "1"}}},
    {"BraceWithoutSection", "a=1 }\n", 1, {{"a", "1"}}},
    {"MissingEquals", "a b = 1\n", 1, {}},
    {"EqualsLast", "a =", 1, {}},
    {"EqualsThenCommentToEnd", "a = // c", 1, {}},
    {"SectionBraceLast", "a = {", 1, {}},
    {"EqualsThenBlanksStoresEmpty", "a = \n", 0, {{"a", ""}}},
    {"EmptyValueTakesNextToken", "a=\nb=1\n", 0, {{"a", "b=1"}}},
    {"ClosingBraceIsOwnToken", "s = { x=1 }}\n", 1, {{"s.x", "1"}}},
    {"LaterBraceIsPartOfName", "x}y = 1\n", 0, {{"x}y", "1"}}},
};

// Names each instance after its case, so a failure reports which text broke.
INSTANTIATE_TEST_SUITE_P(Config, ParseTable, testing::ValuesIn(kParseCases),
                         [](const testing::TestParamInfo<ParseCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(ConfigParse, TextStopsAtZeroStringDoesNot) {
    // The length is given so the zero byte stays inside the string.
    const std::string text("a = \"x\0y\"\n", 10);
    OConfig doc;
    EXPECT_EQ(doc.ParseString(text), 0);
    EXPECT_EQ(doc.GetValues().at("a"), std::string("\"x\0y\"", 5));
    EXPECT_EQ(doc.ParseText(text.c_str()), 0);  // "a = "x" closed by the reader
    EXPECT_EQ(doc.GetValues().at("a"), "\"x\"");
}

TEST(ConfigParse, EachParseStartsEmpty) {
    OConfig doc;
    // The second parse must drop the first one's values rather than add to them.
    doc.ParseString("a=1\n");
    doc.ParseString("b=2\n");
    EXPECT_EQ(doc.GetValues(), (Map{{"b", "2"}}));
}

// A section's name is repeated in every key beneath it: a small text with a long section name and many
// keys would ask for far more memory than it holds. Past the reader's budget it is damage; the values read
// until then stay.
TEST(ConfigParse, StoredBytesAreBudgeted) {
    // Each key below the long section costs its 100,001-byte prefix plus name, value and upkeep,
    // about 100 KB. So 100 keys (about 10 MB) fit the 64 MiB budget, and 1000 keys (about 100 MB)
    // do not.
    const std::string name(100'000, 's');
    auto text = [&](int keys) {
        std::string t = "first=1\n" + name + " = {\n";
        for (int i = 0; i < keys; ++i) t += "k" + std::to_string(i) + "=1\n";
        return t + "}\n";
    };
    OConfig doc;
    EXPECT_EQ(doc.ParseString(text(100)), 0);
    EXPECT_EQ(doc.GetValues().size(), 101u);
    EXPECT_EQ(doc.ParseString(text(1000)), 1);
    EXPECT_EQ(doc.GetInt("first", 0), 1);
    // The read stopped partway, so not every key got in.
    EXPECT_LT(doc.GetValues().size(), 1000u);
}

TEST(ConfigWrite, WorkedExampleByteExact) {
    OConfig doc;
    doc.SetInt("Game.Options.Level", 0);
    const std::vector<int32_t> skins{0, 1, 2, 3, 4, 5, 6, 7, 8};
    doc.SetIntArray("Game.Options.Skins", skins);
    doc.SetInt("Game.Options.Sound", 1);
    // "xgame" follows "Game" because uppercase letters sort before lowercase ones, so the Game
    // sections are closed before xgame opens.
    doc.SetInt("xgame.size", 5);
    const std::string expected =
        "Game = {\n"
        "\tOptions = {\n"
        "\t\tLevel=0\n"
        "\t\tSkins=[0 1 2 3 4 5 6 7 8]\n"
        "\t\tSound=1\n"
        "\t}\n"
        "}\n"
        "xgame = {\n"
        "\tsize=5\n"
        "}\n";
    EXPECT_EQ(doc.Serialize(), expected);
    OConfig back;
    EXPECT_EQ(back.ParseString(expected), 0);
    // Reading the written text must rebuild the exact map, not just equal values.
    EXPECT_EQ(back.GetValues(), doc.GetValues());
}

TEST(ConfigWrite, EmptyDocumentWritesNothingAndClearsFlag) {
    OConfig doc;
    // A missing key sets the flag, so the test can see Serialize clear it.
    doc.GetInt("missing", 0);
    EXPECT_TRUE(doc.Error());
    EXPECT_EQ(doc.Serialize(), "");
    EXPECT_FALSE(doc.Error());
}

TEST(ConfigWrite, EmptyValueSurvivesRoundTrip) {
    OConfig doc;
    ASSERT_EQ(doc.ParseString("s = { x = }\ny = 1\n"), 0);
    const std::string text = doc.Serialize();
    // The empty value is written as a quoted empty string, since a bare empty one would take the
    // next line's token on reading.
    EXPECT_EQ(text, "s = {\n\tx=\"\"\n}\ny=1\n");
    OConfig back;
    ASSERT_EQ(back.ParseString(text), 0);
    EXPECT_EQ(back.GetInt("y", -1), 1);
    // The raw value is now two quote characters, which GetString unwraps to the empty text rather
    // than the default.
    EXPECT_EQ(back.GetString("s.x", "default"), "");
    EXPECT_FALSE(back.Error());
    // The quoted form is not empty, so it is written as it stands and the text is stable.
    EXPECT_EQ(back.Serialize(), text);
}

TEST(ConfigWrite, KeyWithByteE9SortsAfterZ) {
    OConfig doc;
    doc.SetInt("z", 1);
    // Keys compare byte-wise as unsigned, so 0xE9 lands after every ASCII letter.
    doc.SetInt("\xE9", 2);
    doc.SetInt("a", 3);
    EXPECT_EQ(doc.Serialize(), "a=3\nz=1\n\xE9=2\n");
}

TEST(ConfigWrite, ValueAndSectionOfTheSameName) {
    OConfig doc;
    doc.SetInt("a", 1);
    doc.SetInt("a.b", 2);
    // "-" sorts before ".", so "a-c" falls between the value "a" and the section holding "a.b".
    doc.SetInt("a-c", 3);
    const std::string text = doc.Serialize();
    EXPECT_EQ(text, "a=1\na-c=3\na = {\n\tb=2\n}\n");
    OConfig back;
    ASSERT_EQ(back.ParseString(text), 0);
    EXPECT_EQ(back.GetValues(), doc.GetValues());
}

// A key the writer could not write back is damage: the read stops there, keeps what came before and fails,
// so a caller sees it (the state document is then kept aside) instead of losing the key at the next save.
TEST(ConfigRead, KeysTheWriterCannotWriteAreDamage) {
    std::string deep;
    // Builds kMaxDepth + 1 sections before the leaf, one past what IsWritableKey allows.
    for (size_t d = 0; d <= OConfig::kMaxDepth; ++d) deep += "s.";
    const char* const keys[] = {".", "x.", ".x", "a..b", "a.}b", "a.[b", "[x", "d.//e", "s = { t = 1\n[x"};
    std::vector<std::string> texts(std::begin(keys), std::end(keys));
    texts.push_back(deep + "leaf");
    // The empty component comes from the section's name plus the dot the reader adds, making the
    // key "x..y".
    texts.push_back("x. = { y");  // through a section's name
    for (const std::string& bad : texts) {
        SCOPED_TRACE(bad);
        OConfig doc;
        // "z" follows the damage, so it must not be read.
        EXPECT_EQ(doc.ParseString("a = 1\n" + bad + " = 2\nz = 5\n"), 1);
        EXPECT_TRUE(doc.Error());
        EXPECT_EQ(doc.GetInt("a", 0), 1);
        EXPECT_EQ(doc.GetInt("z", 0), 0);
        // Whatever the failed read kept must be writable, so the written text reads back to the
        // same map.
        for (const auto& [key, raw] : doc.GetValues()) EXPECT_TRUE(OConfig::IsWritableKey(key)) << key;
        OConfig back;
        EXPECT_EQ(back.ParseString(doc.Serialize()), 0);
        EXPECT_EQ(back.GetValues(), doc.GetValues());
    }
    // The writable neighbours of those keys read as before.
    OConfig doc;
    // Each of these keys has its odd character past the start of a component, and the last key has
    // exactly kMaxDepth sections.
    EXPECT_EQ(doc.ParseString("a}b = 1\nx[ = 2\nx.y}.z = 3\n" + deep.substr(2) + "leaf = 4\n"), 0);
    EXPECT_EQ(doc.GetValues().size(), 4u);
}

// Texts the fuzzer found whose kept values did not write out as a text that reads back the same.
TEST(ConfigWrite, FuzzFoundTextsRoundTrip) {
    for (const std::string text : {"\xff.[=i"}) {
        OConfig doc;
        // The result is ignored: only what the read kept has to round-trip.
        doc.ParseString(text);
        const std::string once = doc.Serialize();
        OConfig back;
        EXPECT_EQ(back.ParseString(once), 0) << once;
        EXPECT_EQ(back.Serialize(), once);
    }
}

TEST(ConfigSet, RefusesKeysThatCannotBeReadBack) {
    OConfig doc;
    for (const char* key :
         {"", ".x", "a.", "a..b", "a b", "a=b", "}x", "a.}b", "//x", "a.//b", "a\tb", "[x", "a.[b"}) {
        EXPECT_FALSE(doc.SetInt(key, 1)) << key;
        EXPECT_FALSE(doc.SetString(key, "v")) << key;
        EXPECT_FALSE(doc.SetIntArray(key, {})) << key;
    }
    EXPECT_TRUE(doc.GetValues().empty());
    // No component starts with "}", "[" or "//", and none holds a blank or "=", so this key is
    // accepted.
    EXPECT_TRUE(doc.SetInt("a/b.c}d.e//f.{.x[", 1));
}

// Sections nest as deep as the reader takes them, and no deeper: the writer never writes a text the reader
// refuses.
TEST(ConfigSet, SectionsNestOnlyAsDeepAsTheReaderReads) {
    const auto key = [](size_t sections) {
        std::string k;
        for (size_t d = 0; d < sections; ++d) k += "s.";
        return k + "leaf";
    };
    OConfig doc;
    // kMaxDepth sections is the deepest key a setter takes.
    EXPECT_TRUE(doc.SetInt(key(OConfig::kMaxDepth), 1));
    EXPECT_FALSE(doc.SetInt(key(OConfig::kMaxDepth + 1), 1));
    OConfig back;
    EXPECT_EQ(back.ParseString(doc.Serialize()), 0);
    EXPECT_EQ(back.GetValues(), doc.GetValues());
    // One more enclosing section pushes the read past kMaxDepth.
    std::string deeper = "x = {\n" + doc.Serialize() + "}\n";
    EXPECT_EQ(back.ParseString(deeper), 1);
}

// Setter-made values over arbitrary bytes must come back whole through the text form.
TEST(ConfigRoundTrip, RandomDocuments) {
    // A fixed seed makes any failing round reproducible.
    std::mt19937 rng(1234);
    // The alphabet has no dot, blank or "=", and the builder never makes an empty component, so
    // every key is writable and the setters must accept it.
    const std::string alphabet = "abcXYZ019_-";
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 200; ++round) {
        OConfig doc;
        const int keys = pick(12);
        for (int k = 0; k < keys; ++k) {
            std::string key;
            const int parts = 1 + pick(3);
            for (int p = 0; p < parts; ++p) {
                if (p) key += '.';
                const int len = 1 + pick(4);
                for (int i = 0; i < len; ++i) key += alphabet[pick(static_cast<int>(alphabet.size()))];
            }
            switch (pick(3)) {
                case 0:
                    ASSERT_TRUE(doc.SetInt(key, static_cast<int32_t>(rng())));
                    break;
                case 1: {
                    std::vector<int32_t> v(pick(6));
                    for (auto& x : v) x = static_cast<int32_t>(rng());
                    ASSERT_TRUE(doc.SetIntArray(key, v));
                    break;
                }
                default: {
                    // Random bytes, zero included, exercise every escape and every raw byte.
                    std::string s(pick(40), '\0');
                    for (auto& ch : s) ch = static_cast<char>(rng());
                    // Appends characters the reader treats as structure to half the strings.
                    if (pick(2)) s += "\"}\\//\r\n\t{[]";
                    ASSERT_TRUE(doc.SetString(key, s));
                    break;
                }
            }
        }
        const std::string text = doc.Serialize();
        OConfig back;
        ASSERT_EQ(back.ParseString(text), 0) << text;
        ASSERT_EQ(back.GetValues(), doc.GetValues()) << text;
        // Writing the re-read document must give the identical text.
        ASSERT_EQ(back.Serialize(), text);
    }
}

TEST(ConfigRoundTrip, DocumentInsideAStringValue) {
    OConfig inner;
    inner.SetInt("xgame.size", 5);
    inner.SetIntArray("xgame.field", std::vector<int32_t>{1, 2, 3});
    inner.SetString("xgame.name", "Quote \" and \\ and\ttab");
    // Holds quotes, tabs, braces and newlines that SetString has to escape to nest this text.
    const std::string innerText = inner.Serialize();

    OConfig outer;
    outer.SetInt("Game.Options.Sound", 1);
    outer.SetString("gamestring", innerText);
    outer.SetString("Game.Scores.Table", "a\tb\nc");
    const std::string text = outer.Serialize();

    OConfig back;
    ASSERT_EQ(back.ParseString(text), 0);
    EXPECT_EQ(back.GetString("gamestring", ""), innerText);
    OConfig innerBack;
    // The unescaped text must parse back to the inner document's own values.
    ASSERT_EQ(innerBack.ParseString(back.GetString("gamestring", "")), 0);
    EXPECT_EQ(innerBack.GetValues(), inner.GetValues());
    EXPECT_EQ(back.GetInt("Game.Options.Sound", 0), 1);
}

OConfig DocWith(const std::string& raw) {
    OConfig doc;
    // The raw form goes in unchanged as the value of key "k"; any parse failure is reported
    // against the calling test.
    EXPECT_EQ(doc.ParseString("k=" + raw + "\n"), 0) << raw;
    return doc;
}

TEST(ConfigGet, IntForms) {
    const struct {
        const char* raw;
        int32_t expected;
    } cases[] = {
        {"0x10", 16},
        {"0xff", 255},
        {"0x1F", 31},
        {"010", 10},
        {"-5", -5},
        {"+7", 7},
        {"12abc", 12},
        {"0X1F", 0},
        {"\"5\"", 0},
        {"abc", 0},
        {"0x", 0},
        {"0xzz", 0},
        {"0xFFFFFFFF", -1},
        {"0x123456789", 0x23456789},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN},
    };
    // "010" is decimal, not octal. "0X1F" reads only its leading 0. The quoted "5" reads 0, since
    // GetInt does not strip quotes. "0x123456789" keeps its low 32 bits.
    for (const auto& c : cases) {
        OConfig doc = DocWith(c.raw);
        EXPECT_EQ(doc.GetInt("k", 99), c.expected) << c.raw;
        // A present key clears the flag even when its text is not a number.
        EXPECT_FALSE(doc.Error()) << c.raw;
    }
    OConfig doc;
    EXPECT_EQ(doc.GetInt("k", 42), 42);
    EXPECT_TRUE(doc.Error());
}

TEST(ConfigGet, Double) {
    EXPECT_DOUBLE_EQ(DocWith("1.5").GetDouble("k", 0), 1.5);
    EXPECT_DOUBLE_EQ(DocWith("-2e3x").GetDouble("k", 0), -2000.0);
    // Text that is no number gives 0.0, not the default, since the key exists.
    EXPECT_DOUBLE_EQ(DocWith("abc").GetDouble("k", 7), 0.0);
    OConfig doc;
    EXPECT_DOUBLE_EQ(doc.GetDouble("k", 2.5), 2.5);
    EXPECT_TRUE(doc.Error());
}

TEST(ConfigGet, ErrorFlagFollowsTheLastGetter) {
    OConfig doc = DocWith("1");
    doc.GetString("missing", "");
    EXPECT_TRUE(doc.Error());
    EXPECT_TRUE(doc.SetInt("other", 1));  // setters and HasSection leave it alone
    EXPECT_FALSE(doc.HasSection("k"));
    EXPECT_TRUE(doc.Error());
    EXPECT_EQ(doc.GetInt("k", 0), 1);
    EXPECT_FALSE(doc.Error());
    doc.GetIntArray("missing");
    EXPECT_TRUE(doc.Error());
    // A found key clears the flag again, whatever its text.
    doc.GetDouble("k", 0);
    EXPECT_FALSE(doc.Error());
}

TEST(ConfigGet, IntArrayForms) {
    const struct {
        const char* raw;
        std::vector<int32_t> expected;
    } cases[] = {
        {"[3 0 7]", {3, 0, 7}}, {"[ 4   5 ]", {4, 5}},  {"[]", {}}, {"[7]", {7}}, {"[0x10 -3]", {0, -3}},
        {"[1\t2]", {1}},        {"{[1 2][3]}", {0, 2}}, {"x", {}},
    };
    // In "[0x10 -3]" the hex reads as 0, since the array reads decimals. "[1\t2]" splits only on
    // spaces. "{[1 2][3]}" loses its braces and splits into "[1" and "2][3]", read as 0 and 2.
    for (const auto& c : cases) {
        OConfig doc = DocWith(c.raw);
        EXPECT_EQ(doc.GetIntArray("k"), c.expected) << c.raw;
        EXPECT_FALSE(doc.Error()) << c.raw;
    }
    OConfig doc;
    const std::vector<int32_t> values{3, 0, 7};
    doc.SetIntArray("a", values);
    doc.SetIntArray("e", {});
    EXPECT_EQ(doc.GetValues().at("a"), "[3 0 7]");
    EXPECT_EQ(doc.GetValues().at("e"), "[]");
    EXPECT_EQ(doc.GetIntArray("a"), values);
    // A missing key gives an empty array with the flag set, unlike "[]".
    EXPECT_TRUE(doc.GetIntArray("missing").empty());
    EXPECT_TRUE(doc.Error());
}

TEST(ConfigGet, StringOfEveryByte) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    OConfig doc;
    doc.SetString("s", all);
    // Every byte, zero and quote included, survives SetString and GetString.
    EXPECT_EQ(doc.GetString("s", ""), all);
    EXPECT_EQ(doc.GetStringAlloc("s", nullptr), "");  // byte 0 comes first
    doc.SetString("t", std::string("ab\0cd", 5));
    EXPECT_EQ(doc.GetStringAlloc("t", nullptr), "ab");
    EXPECT_EQ(doc.GetString("t", ""), std::string("ab\0cd", 5));
    doc.SetString("u", "q\"t\tl\n\\\r");
    // The carriage return stays raw, while the quote, tab, newline and backslash are escaped.
    EXPECT_EQ(doc.GetValues().at("u"), "\"q\\\"t\\tl\\n\\\\\r\"");
}

TEST(ConfigGet, StringForms) {
    // Unquoted text still loses its first and last character.
    EXPECT_EQ(DocWith("abc").GetString("k", ""), "b");
    EXPECT_EQ(DocWith("a").GetString("k", "d"), "");
    // The unknown escape \q keeps its backslash, and \" becomes a plain quote.
    EXPECT_EQ(DocWith("\"x\\qy\\\"\"").GetString("k", ""), "x\\qy\"");
    OConfig doc;
    EXPECT_EQ(doc.GetString("k", "dflt"), "dflt");
    EXPECT_EQ(doc.GetStringAlloc("k", "dflt"), "dflt");
    // A null default gives an empty string.
    EXPECT_EQ(doc.GetStringAlloc("k", nullptr), "");
    EXPECT_TRUE(doc.Error());
}

// The writer stores an empty value as "": every getter must read both alike.
TEST(ConfigGet, EmptyAndEmptyQuotesReadAlike) {
    OConfig bare;
    // A bare empty value is stored as an empty raw text, and the quoted one as two quote
    // characters.
    ASSERT_EQ(bare.ParseString("k = \n"), 0);
    ASSERT_EQ(bare.GetValues().at("k"), "");
    OConfig quoted = DocWith("\"\"");
    EXPECT_EQ(bare.GetInt("k", 5), quoted.GetInt("k", 5));
    EXPECT_EQ(bare.GetDouble("k", 5), quoted.GetDouble("k", 5));
    EXPECT_EQ(bare.GetIntArray("k"), quoted.GetIntArray("k"));
    EXPECT_EQ(bare.GetString("k", "x"), quoted.GetString("k", "x"));
    EXPECT_EQ(bare.GetStringAlloc("k", "x"), quoted.GetStringAlloc("k", "x"));
}

TEST(ConfigGet, HasSection) {
    OConfig doc;
    doc.SetInt("Game.Options.Sound", 1);
    EXPECT_TRUE(doc.HasSection("Game"));
    EXPECT_TRUE(doc.HasSection("Game."));
    EXPECT_TRUE(doc.HasSection("Game.Options"));
    EXPECT_FALSE(doc.HasSection("Gam"));
    EXPECT_FALSE(doc.HasSection(""));
    OConfig other;
    other.SetInt("Game", 1);
    other.SetInt("Gamer.x", 1);
    // The prefix "Game." matches neither a value named "Game" nor the section "Gamer".
    EXPECT_FALSE(other.HasSection("Game"));
}

}  // namespace
