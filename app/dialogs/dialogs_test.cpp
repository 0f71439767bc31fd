/*
 * Tests the dialogs in two layers. Pure helpers (the results scramble, score qualification, record
 * lines and volume sliders) are checked directly. The dialog windows run on the headless back end
 * with generated data, driven by key presses and clicks. Their effects are checked on a fake game,
 * on the screen below that collects the results, and on the shared flags.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>

#include "app/app_globals.h"
#include "app/dialogs/confirm_wnd.h"
#include "app/dialogs/dialog_game.h"
#include "app/dialogs/dialog_show.h"
#include "app/dialogs/game_over_wnd.h"
#include "app/dialogs/help_text_wnd.h"
#include "app/dialogs/intro_wnd.h"
#include "app/dialogs/options_wnd.h"
#include "app/dialogs/pick_game_wnd.h"
#include "app/dialogs/players_wnd.h"
#include "app/dialogs/results_payload.h"
#include "app/dialogs/top10_wnd.h"
#include "engine/controls/clip_edit.h"
#include "engine/screen/screen_testing.h"
#include "engine/sound/music.h"
#include "engine/sound/sound.h"
#include "engine/sound/sound_system.h"
#include "platform/keys.h"
#include "toolkit/file_view.h"
#include "toolkit/progress_bar.h"
#include "toolkit/radio_group.h"
#include "toolkit/scroll_text.h"
#include "toolkit/shared_assets.h"

namespace {

// The stored fields and the dialogs' calls in one object, as on the game screen; the calls are counted.
class FakeGame : public ADialogGame, public TGameState {
  public:
    // The game and its stored state are one object, so tests set fields such as Score directly on
    // the fake.
    TGameState& State() override { return *this; }
    const TGameState& State() const override { return *this; }
    // Player 0 maps to Player1Computer and player 1 to Player2Computer.
    bool ComputerPlays(int player) const override { return player == 0 ? Player1Computer : Player2Computer; }
    void SetComputerPlays(int player, bool computer) override {
        (player == 0 ? Player1Computer : Player2Computer) = computer;
    }
    void GameOverClosed() override { GameOverShown = false; }
    // The multimap keeps scores ascending and, among equal scores, in insertion order. Walking it
    // backwards therefore gives the largest score first and the latest added first.
    std::vector<TScoreRecord> ScoresBestFirst() const override {
        std::vector<TScoreRecord> out;
        for (auto it = records.rbegin(); it != records.rend(); ++it) out.push_back(it->second);
        return out;
    }
    // Splits on TAB into date, name, table id and score. A line without exactly four fields fails,
    // and the ASSERT returns before anything is recorded.
    void AddScoreRecord(std::string_view line) override {
        std::vector<std::string> f(1);
        for (char c : line) {
            if (c == '\t')
                f.emplace_back();
            else
                f.back().push_back(c);
        }
        ASSERT_EQ(f.size(), 4u) << line;
        // std::stoi skips the leading spaces of a padded score, so "    345" gives 345.
        TScoreRecord r{std::stoi(f[3]), f[0], f[1], f[2]};
        records.emplace(r.Score, r);
        lines.emplace_back(line);
    }
    // Removes every record of the table, whatever its name.
    void RemoveScoreTable(std::string_view id) override {
        std::erase_if(records, [&](const auto& kv) { return kv.second.TableId == id; });
    }
    // The comma operator counts the call and then reports success.
    bool SaveGame() override { return ++saves, true; }
    bool SaveOptions() override { return ++ownSaves, true; }
    void NewGame() override { ++newGames; }
    void ApplySettings() override { ++applies; }

    bool Player1Computer = false;
    // By default a human plays against the computer, the setup in which the qualification rows let
    // a score earn a place.
    bool Player2Computer = true;
    bool GameOverShown = false;

    std::multimap<int32_t, TScoreRecord> records;
    std::vector<std::string> lines;
    int saves = 0, ownSaves = 0, newGames = 0, applies = 0;
};

// An empty name counts every record of the table; each match adds the bool as 0 or 1.
int CountTable(const FakeGame& g, const std::string& id, const std::string& name = {}) {
    int n = 0;
    for (const auto& [s, r] : g.records) n += r.TableId == id && (name.empty() || r.Name == name);
    return n;
}

// The scramble undone; the receiving side's steps.
std::string Decode(const std::string& digits, const TResultsScramble& k = kResultsScramble) {
    // Each group of three digits is a byte XORed with the previous plain byte (start for the
    // first) and with key byte number (index mod 10). The first two plain bytes are checksums: the
    // sum of the payload bytes, and the sum of those bytes XORed with mask, both mod 256.
    std::vector<uint8_t> s;
    uint8_t h = k.start;
    // The condition i + 3 <= size drops a trailing partial group.
    for (size_t i = 0; i + 3 <= digits.size(); i += 3) {
        const int v = std::stoi(digits.substr(i, 3));
        const auto b = static_cast<uint8_t>(v ^ h ^ k.k[s.size() % 10]);
        s.push_back(b);
        h = b;
    }
    // Needs at least two bytes. The encoder's output carries both checksums, so even an empty
    // payload gives six digits.
    std::string p(s.begin() + 2, s.end());
    uint8_t c1 = 0, c2 = 0;
    for (unsigned char b : p) c1 = static_cast<uint8_t>(c1 + b), c2 = static_cast<uint8_t>(c2 + (b ^ k.mask));
    EXPECT_EQ(s[0], c1);
    EXPECT_EQ(s[1], c2);
    return p;
}

// The fixed cases pin the exact digits. The random loop checks three digits per byte plus six,
// every group 255 or less, and that Decode restores the payload for bytes of any value.
TEST(ResultsPayload, HandComputedCasesAndInverse) {
    // Worked by hand from the steps with mask 0x5A, start 0x3C and K = 17 4B A2 09 E5 6D 31 C8 8E 74.
    const struct {
        std::string payload, digits;
    } cases[] = {
        {"", "043075"},
        {"A", "106017248"},
        {"1\t2\tBob\tkzv\texe", "028189082049222086122229131031117090174118137112044"},
        {"5\t1\t\xe9\xff\tkzv\texe", "036223012053221085209222120022006071221101248112"},
    };
    for (const auto& c : cases) {
        // Starts non-empty to show that the encoder replaces the output rather than appending to
        // it.
        std::string out = "stale";
        EncodeResultsPayload(c.payload, out);
        EXPECT_EQ(out, c.digits) << c.payload;
    }
    // The fixed seed keeps the 200 random payloads the same on every run.
    std::mt19937 rng(7);
    for (int n = 0; n < 200; ++n) {
        std::string p(rng() % 40, '\0');
        for (char& ch : p) ch = static_cast<char>(rng() & 0xFF);
        std::string out;
        EncodeResultsPayload(p, out);
        ASSERT_EQ(out.size(), 3 * (p.size() + 2));
        for (size_t i = 0; i < out.size(); i += 3) {
            ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(out[i])));
            ASSERT_LE(std::stoi(out.substr(i, 3)), 255);
        }
        EXPECT_EQ(Decode(out), p);
    }
}

TEST(GameOver, QualificationTable) {
    // Adds n identical records of one score to the given table.
    auto add = [](FakeGame& g, int n, int score, const char* id) {
        for (int i = 0; i < n; ++i)
            g.AddScoreRecord(std::string("1-1-100\tX\t") + id + "\t" + std::to_string(score));
    };
    struct Case {
        // records and recordScore fill table 0. An otherTableScore of -1 adds nothing; any other
        // value adds 20 records to table 101.
        int records, recordScore, otherTableScore, score;
        bool p1, p2, asked;
    } cases[] = {
        {0, 0, -1, 5, false, true, true},      // empty table
        {0, 0, -1, 0, false, true, false},     // score 0
        {3, 10, -1, 99, false, false, false},  // both human
        {3, 10, -1, 99, true, true, false},    // both computer
        {11, 50, -1, 50, false, true, true},   // equal to the 11th
        {11, 50, -1, 49, false, true, false},  // below the 11th
        {5, 10, 900, 20, false, true, true},   // free places: another table's higher records do not count
    };
    // The rows show that a score qualifies when it is above 0, one player is human and the other
    // the computer, and table 0 either has a free place among 11 or the score at least equals its
    // 11th record. Records in other tables never count.
    for (const Case& c : cases) {
        FakeGame g;
        add(g, c.records, c.recordScore, "0");
        if (c.otherTableScore >= 0) add(g, 20, c.otherTableScore, "101");
        g.Score = c.score;
        g.Player1Computer = c.p1;
        g.Player2Computer = c.p2;
        EXPECT_EQ(AGameOverWnd::EarnsPlace(g, g.ScoresBestFirst()), c.asked) << c.records << " " << c.score;
    }
}

// The line holds the date as day-month-tm_year, the name, the table id as kind times 100 plus
// level (2 and 1 give 201), and the score right-aligned in seven characters.
TEST(GameOver, RecordLine) {
    std::tm d{};
    // tm_mon counts from 0, so 2 prints as 3, while tm_year prints as stored, giving 5-3-104.
    d.tm_mday = 5, d.tm_mon = 2, d.tm_year = 104;
    EXPECT_EQ(AGameOverWnd::RecordLine(d, "Ann", 2, 1, 345), "5-3-104\tAnn\t201\t    345");
    EXPECT_EQ(AGameOverWnd::RecordLine(d, "", 0, 0, 1), "5-3-104\tAnonymous\t0\t      1");
    // A name made only of spaces is kept as typed, unlike an empty one, which becomes Anonymous.
    EXPECT_EQ(AGameOverWnd::RecordLine(d, "   ", 0, 0, 1), "5-3-104\t   \t0\t      1");
    EXPECT_EQ(AGameOverWnd::RecordLine(d, std::string(40, 'x'), 0, 0, 1),
              "5-3-104\t" + std::string(25, 'x') + "\t0\t      1");
    // A stored name cannot smuggle a field separator into the line.
    EXPECT_EQ(AGameOverWnd::RecordLine(d, "a\tb\nc", 0, 0, 1), "5-3-104\tabc\t0\t      1");
}

TEST(Options, SliderMapping) {
    const struct {
        int volume, effect, music;
    } rows[] = {{-1, 0, 5},    {0, 0, 0},     {1, 0, 1},     {50, 0, 1},    {51, 1, 1},
                {16383, 1, 1}, {16384, 2, 2}, {32767, 2, 2}, {32768, 3, 3}, {49151, 3, 3},
                {49152, 4, 4}, {65534, 4, 4}, {65535, 5, 5}};
    // The rows show effect 0 for volumes up to 50, then volume / 16384 + 1, with 65535 alone
    // giving 5. Music gives 0 only for 0, and -1 (no control) counts as full. For example, 40000
    // gives 3 on both sliders.
    for (const auto& r : rows) {
        EXPECT_EQ(AOptionsWnd::EffectSliderOf(r.volume), r.effect) << r.volume;
        EXPECT_EQ(AOptionsWnd::MusicSliderOf(r.volume), r.music) << r.volume;
    }
    const int volumes[] = {50, 16383, 32767, 49151, 65535, 65535};
    // Slider 0 gives 50, not silence, and sliders 4 and 5 both give 65535, which maps back to 5.
    for (int v = 0; v <= 5; ++v) EXPECT_EQ(AOptionsWnd::VolumeOfSlider(v), volumes[v]);
}

// ---- dialogs on the headless back end with the generated data

class DialogFixture : public screentest::WindowFixture {
  protected:
    // Skips before any set-up when the generated data is missing, so old_ stays empty and TearDown
    // returns at once.
    void SetUp() override {
        if (!std::filesystem::exists(std::filesystem::path(GH_DATA_DIR) / "clp/jp0.clp"))
            GTEST_SKIP() << "no generated data";
        WindowFixture::SetUp();
        // The dialogs play and set volumes on the real sound objects, over the headless back end.
        StartSoundSystem(1);
        gSound.SetVolume(40000);
        gMusic.SetVolume(30000);
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(GH_DATA_DIR);
        ASSERT_TRUE(LoadButtonPictures() && LoadCaptionPictures() && LoadFramePictures());
        gDialogGame = &game;
        // Each test starts with no new game due and music on.
        gNewGameNeeded = 0;
        gMusicEnabled = 1;
        InitResultsStrings();
        base = std::make_unique<Base>(&window);
        // base is shown into an empty slot and becomes the screen that every dialog here is shown
        // over and reports its result to.
        gActiveScreen.current = nullptr;
        ASSERT_TRUE(base->Show(&gActiveScreen.current));
    }
    void TearDown() override {
        if (old_.empty()) return;
        // Clears the globals a test may have pointed at its own dialogs, which were destroyed with
        // the test body.
        for (OEngine** slot : {&gTop10Wnd, &gClearTop10Wnd, &gRestartWnd, &gRestartWnd2}) *slot = nullptr;
        gDialogGame = nullptr;
        // The current screen is reset before base is freed.
        gActiveScreen = {};
        base.reset();
        UnloadButtonPictures();
        UnloadCaptionPictures();
        UnloadFramePictures();
        StopSoundSystem();
        std::filesystem::current_path(old_);
    }
    // Records each child's result together with the new-game flag at that moment, which shows
    // whether a hook ran before or after the close.
    struct Base : OEngine {
        explicit Base(OWindow* w) : OEngine(w, 0, 0, 800, 600) {}
        void OnChildClosed(OEngine* child, int result) override {
            closed.push_back({child, result});
            flagSeen.push_back(gNewGameNeeded);
        }
        std::vector<std::pair<OEngine*, int>> closed;
        std::vector<int> flagSeen;
    };
    template <class T>
    std::unique_ptr<T> Make(int frame) {
        const OClip* f = gFramePictures.at(static_cast<size_t>(frame)).get();
        auto d = std::make_unique<T>(&window, 0, 0, f->width + 5, f->height + 5);
        EXPECT_TRUE(d->Init());
        return d;
    }
    // Centres the same way ShowCentredDialog does, with the 800 x 600 area written out; for
    // example, a 405-wide dialog gets x 197.
    static void ShowOver(OEngine* d) {
        d->SetRect((800 - d->width) / 2, (600 - d->height) / 2, d->width, d->height);
        ASSERT_TRUE(d->Show(&gActiveScreen.current));
    }
    // A click at the centre of a control, in window coordinates.
    static void Click(OEngine* d, const OClip* c) {
        // Control positions are relative to the dialog, so the dialog's x and y are added.
        const int cx = d->x + static_cast<int>(c->x) + c->width / 2,
                  cy = d->y + static_cast<int>(c->y) + c->height / 2;
        d->OnLButtonDown(cx, cy);
        d->OnLButtonUp(cx, cy);
    }

    FakeGame game;
    std::unique_ptr<Base> base;
    std::filesystem::path old_;
};

TEST_F(DialogFixture, ConfirmationsResultsAndTheNewGameFlagOrder) {
    auto restart = Make<ARestartWnd>(ARestartWnd::kFrame);
    auto exitWnd = Make<AExitWnd>(AExitWnd::kFrame);
    EXPECT_EQ(restart->width, gFramePictures[7]->width + 5);
    EXPECT_EQ(restart->yesButton->x, 60);
    EXPECT_EQ(restart->noButton->x, 260);

    // Return acts on the OK control, here Yes, so the dialog closes with 0.
    ShowOver(restart.get());
    restart->OnKeyDown(vk::Return, 0);
    ASSERT_EQ(base->closed.size(), 1u);
    EXPECT_EQ(base->closed[0].second, 0);
    EXPECT_EQ(base->flagSeen[0], 0);  // set only after the screen below had the result
    EXPECT_EQ(gNewGameNeeded, 1);

    // The same dialog can be shown again after it has closed.
    ShowOver(restart.get());
    Click(restart.get(), restart->noButton);
    ASSERT_EQ(base->closed.size(), 2u);
    EXPECT_EQ(base->closed[1].second, 1);
    EXPECT_EQ(base->flagSeen[1], 0);  // cleared before
    EXPECT_EQ(gNewGameNeeded, 0);

    ShowOver(exitWnd.get());
    exitWnd->OnKeyDown(vk::Escape, 0);
    exitWnd->OnKeyDown(vk::Escape, 0);  // closes once
    ASSERT_EQ(base->closed.size(), 3u);
    // Escape is Cancel, so the result is 1 and base becomes current again.
    EXPECT_EQ(base->closed[2], std::make_pair(static_cast<OEngine*>(exitWnd.get()), 1));
    EXPECT_EQ(gActiveScreen.current, base.get());
}

TEST_F(DialogFixture, GameOverNameTypedPastedRecordedAndTop10Opened) {
    auto over = Make<AGameOverWnd>(AGameOverWnd::kFrame);
    auto top10 = Make<ATop10Wnd>(ATop10Wnd::kFrame);
    // A fixed clock makes the date field of the record predictable.
    over->clock = [] {
        std::tm d{};
        d.tm_mday = 5, d.tm_mon = 2, d.tm_year = 104;
        return d;
    };
    gTop10Wnd = top10.get();
    game.Score = 1234;
    game.GameKind = 1;
    game.Level = 2;
    game.PlayerName = "   ";
    game.GameOverShown = true;
    ShowOver(over.get());
    ASSERT_NE(over->nameField, nullptr);
    EXPECT_EQ(over->nameField->text, "");  // the default name is offered as an empty field
    EXPECT_EQ(game.PlayerName, "Anonymous");
    EXPECT_EQ(gNewGameNeeded, 1);

    // Eight here is a backspace, and nine of them on the empty field change nothing.
    for (int i = 0; i < 9; ++i) over->OnChar(8, 0);
    for (char c : std::string("Al\tx")) over->OnChar(c, 0);  // the TAB is filtered
    // The clipboard holds markup, a control byte and 60 letters. The control byte is dropped, and
    // the recorded name keeps 25 characters: six typed or pasted plus 19 z.
    headless::SetClipboard("<b>\x01" + std::string(60, 'z'));
    over->OnKeyDown('V', kModCtrl);
    EXPECT_EQ(over->nameField->text.substr(0, 6), "Alx<b>");
    over->OnKeyDown(vk::Return, 0);

    ASSERT_EQ(game.lines.size(), 12u);  // the record, then the top-10's fillers
    // Table id 102 is kind 1 at level 2, and 1234 is padded to seven characters.
    EXPECT_EQ(game.lines[0], "5-3-104\tAlx<b>" + std::string(19, 'z') + "\t102\t   1234");
    EXPECT_EQ(game.PlayerName, "Alx<b>" + std::string(19, 'z'));
    // Return records the score, stores the name, closes game-over and opens the top-10 as the
    // current screen, dropping the name field.
    EXPECT_EQ(gActiveScreen.current, top10.get());
    EXPECT_FALSE(game.GameOverShown);
    EXPECT_EQ(over->nameField, nullptr);
    // The name shows as typed: the markup is a word of the row, not a style change.
    const auto& words = top10->nameRows[0]->Lines().at(0)->words;
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words[0]->text.substr(0, 6), "Alx<b>");
}

TEST_F(DialogFixture, GameOverNameTypedOverTheOfferedName) {
    // Typing goes after a stored name and never in front of the default one.
    struct Case {
        const char* stored;
        const char* shown;
        const char* typed;
        const char* recorded;
    } cases[] = {
        {"Anonymous", "", "Zed", "Zed"},    {"   ", "", "Zed", "Zed"},
        {"Anonymous", "", "", "Anonymous"}, {"Grace", "Grace", "Zed", "GraceZed"},
        {"Grace", "Grace", "", "Grace"},
    };
    // One dialog is shown again for every case.
    auto over = Make<AGameOverWnd>(AGameOverWnd::kFrame);
    for (const Case& c : cases) {
        game.lines.clear();
        game.records.clear();
        game.Score = 50;
        game.PlayerName = c.stored;
        ShowOver(over.get());
        ASSERT_NE(over->nameField, nullptr);
        EXPECT_EQ(over->nameField->text, c.shown) << c.stored;
        EXPECT_EQ(over->nameField->cursor, static_cast<int>(over->nameField->text.size())) << c.stored;
        for (const char ch : std::string(c.typed)) over->OnChar(ch, 0);
        over->OnKeyDown(vk::Return, 0);
        EXPECT_EQ(game.PlayerName, c.recorded) << c.stored << " + " << c.typed;
        ASSERT_EQ(game.lines.size(), 1u);
        // Matching the name between TABs checks the whole name field, not just a prefix.
        EXPECT_NE(game.lines[0].find("\t" + std::string(c.recorded) + "\t"), std::string::npos)
            << game.lines[0];
    }
}

TEST_F(DialogFixture, GameOverEscAndPlainResult) {
    auto over = Make<AGameOverWnd>(AGameOverWnd::kFrame);
    auto top10 = Make<ATop10Wnd>(ATop10Wnd::kFrame);
    gTop10Wnd = top10.get();
    game.Score = 50;
    ShowOver(over.get());
    ASSERT_NE(over->nameField, nullptr);
    // Escape records nothing and opens no table, yet still flags a new game and closes with 1.
    over->OnKeyDown(vk::Escape, 0);
    EXPECT_TRUE(game.lines.empty());
    EXPECT_FALSE(top10->IsShown());
    EXPECT_EQ(gNewGameNeeded, 1);
    EXPECT_EQ(base->closed.back().second, 1);

    // With both players human no place is earned, so no name field is built and the caption sits
    // at y 140.
    game.Player1Computer = game.Player2Computer = false;
    gNewGameNeeded = 0;
    ShowOver(over.get());
    EXPECT_EQ(over->nameField, nullptr);
    EXPECT_EQ(over->caption->y, 140);
    // Return without a name field records nothing, closes with 0 and still flags a new game.
    over->OnKeyDown(vk::Return, 0);
    EXPECT_TRUE(game.lines.empty());
    EXPECT_EQ(gNewGameNeeded, 1);
    EXPECT_EQ(base->closed.back().second, 0);
}

TEST_F(DialogFixture, Top10FillersClearAndSubmit) {
    auto top10 = Make<ATop10Wnd>(ATop10Wnd::kFrame);
    auto clear = Make<AClearTop10Wnd>(AClearTop10Wnd::kFrame);
    gClearTop10Wnd = clear.get();
    ShowOver(top10.get());
    // Shown, closed and shown again while table 0 is empty, to check that the fillers are added
    // only once.
    top10->Close(0);
    ShowOver(top10.get());
    EXPECT_EQ(CountTable(game, "0", "NOBODY"), 11);  // topped up once, not 22
    EXPECT_FALSE(top10->submitButton->visible);
    // With only fillers the submit button hides and OK sits 30 pixels left of its centred place;
    // once real records exist it is centred.
    EXPECT_DOUBLE_EQ(top10->okButton->x, top10->CentredOkX() - 30);
    top10->Close(0);

    // A name with markup and one with a non-ASCII byte. Row 2 holds the 300 score, after 700 and
    // 500, and shows as plain text; row 3 is the first filler.
    game.AddScoreRecord("1-1-100\t<add_jpeg_a_/dev/tty>\t0\t300");
    game.AddScoreRecord("1-1-100\tB\xe9\t0\t700");
    game.AddScoreRecord("1-1-100\tC\t0\t500");
    ShowOver(top10.get());
    EXPECT_TRUE(top10->submitButton->visible);
    EXPECT_DOUBLE_EQ(top10->okButton->x, top10->CentredOkX());
    EXPECT_EQ(top10->nameRows[2]->Lines().at(0)->words.at(0)->text, "<add_jpeg_a_/dev/tty>");
    EXPECT_TRUE(top10->nameRows[2]->Pictures().empty());
    EXPECT_EQ(top10->nameRows[3]->Lines().at(0)->words.at(0)->text, "NOBODY");

    // Clear, No: nothing changes; Yes: 11 USD fillers, saved, buttons hidden.
    top10->OnButtonClick(top10->clearButton);
    clear->OnKeyDown(vk::Escape, 0);
    // 14 is the 11 fillers plus the 3 added records.
    EXPECT_EQ(CountTable(game, "0"), 14);
    EXPECT_EQ(game.saves, 0);
    top10->OnButtonClick(top10->clearButton);
    clear->OnKeyDown(vk::Return, 0);
    // Yes removes table 0, refills it with 11 fillers whose date field is USD, and saves the whole
    // game once.
    EXPECT_EQ(CountTable(game, "0"), 11);
    int usd = 0;
    for (const auto& [s, r] : game.records) usd += r.Date == "USD";
    EXPECT_EQ(usd, 11);
    EXPECT_EQ(game.saves, 1);
    EXPECT_FALSE(top10->submitButton->visible);
    EXPECT_EQ(gActiveScreen.current, top10.get());

    // Submit: the best record, decoded back exactly; only digits after the prefix.
    game.AddScoreRecord("1-1-100\tB\xe9\xff\t0\t700");
    // The rows are read again because the records changed outside the dialog.
    top10->RefreshRows();
    // Submit opens a results address that carries only the best record.
    top10->OnButtonClick(top10->submitButton);
    ASSERT_EQ(headless::OpenedUrls().size(), 1u);
    const std::string url = headless::OpenedUrls()[0];
    const std::string prefix = "https://results.glimmerhold.example/cgi-bin/gameres.pl?g=kzv&e=";
    ASSERT_EQ(url.substr(0, prefix.size()), prefix);
    const std::string digits = url.substr(prefix.size());
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);
    // The payload holds the score, a 1, the name as stored and two fixed fields, separated by
    // TABs.
    EXPECT_EQ(Decode(digits), "700\t1\tB\xe9\xff\tkzv\texe");
    // Submitting closes the top-10, so base is current again.
    EXPECT_EQ(gActiveScreen.current, base.get());
}

// A name stored longer than any the game records (a document written by hand) is sent as the game would
// have recorded it, so the address handed to the shell stays within what a record can give.
TEST_F(DialogFixture, SubmitSendsALongStoredNameCutAsRecorded) {
    auto top10 = Make<ATop10Wnd>(ATop10Wnd::kFrame);
    const std::string name(5000, 'n');
    game.AddScoreRecord("1-1-100\t" + name + "\t0\t900");
    ShowOver(top10.get());
    top10->OnButtonClick(top10->submitButton);
    ASSERT_EQ(headless::OpenedUrls().size(), 1u);
    const std::string url = headless::OpenedUrls()[0];
    const std::string digits = url.substr(url.find("&e=") + 3);
    // Cut to kRecordedNameLength, the name adds three digits per kept byte instead of 15000 digits
    // for all 5000.
    EXPECT_EQ(Decode(digits), "900\t1\t" + name.substr(0, AGameOverWnd::kRecordedNameLength) + "\tkzv\texe");
    EXPECT_LT(url.size(), 300u);
}

TEST_F(DialogFixture, OptionsLiveChangesCancelAndLevelConfirmation) {
    auto options = Make<AOptionsWnd>(AOptionsWnd::kFrame);
    auto restart = Make<ARestartWnd>(ARestartWnd::kFrame);
    gRestartWnd = restart.get();
    game.GameSpeed = 7;  // out of range: the slider keeps its value
    gSound.SetVolume(50);
    gMusic.SetVolume(50);
    ShowOver(options.get());
    EXPECT_EQ(options->speedSlider->value, 3);
    // Volume 50 puts the effect slider at 0 but the music slider at 1, as in the mapping rows.
    EXPECT_EQ(options->effectSlider->value, 0);
    EXPECT_EQ(options->musicSlider->value, 1);

    // Changes apply at once: effect segment 2 gives 32767, and music segment 0 gives 50, since
    // slider 0 maps to 50.
    Click(options.get(), options->effectSlider->segments[2]);
    EXPECT_EQ(gSound.EffectVolume(), 32767);
    Click(options.get(), options->musicSlider->segments[0]);
    EXPECT_EQ(gMusic.Volume(), 50);
    Click(options.get(), options->soundBox);
    EXPECT_FALSE(gSound.enabled);
    Click(options.get(), options->musicBox);
    EXPECT_EQ(gMusicEnabled, 0);
    // Escape restores the volumes, the effects switch and the music flag to their values when the
    // dialog was shown, then closes with 1.
    options->OnKeyDown(vk::Escape, 0);
    EXPECT_EQ(gSound.EffectVolume(), 50);
    EXPECT_TRUE(gSound.enabled);
    EXPECT_EQ(gMusicEnabled, 1);
    EXPECT_TRUE(gMusic.playRequested) << "the last music call was a play";
    EXPECT_EQ(base->closed.back().second, 1);

    // A changed level asks; No keeps the dialog with the old level, Yes closes with 0.
    ShowOver(options.get());
    Click(options.get(), options->levelGroup->boxes[2]);
    EXPECT_EQ(options->selectedLevel, 2);
    options->OnKeyDown(vk::Return, 0);
    // A changed level opens the restart confirmation over the options instead of closing.
    EXPECT_EQ(gActiveScreen.current, restart.get());
    restart->OnKeyDown(vk::Escape, 0);
    // No returns to the options dialog and reselects the stored level 0.
    EXPECT_EQ(gActiveScreen.current, options.get());
    EXPECT_EQ(options->selectedLevel, 0);
    Click(options.get(), options->levelGroup->boxes[1]);
    Click(options.get(), options->speedSlider->segments[4]);
    // Yes closes the confirmation, then the options with 0, and its hook flags the new game.
    options->OnKeyDown(vk::Return, 0);
    restart->OnKeyDown(vk::Return, 0);
    EXPECT_EQ(gActiveScreen.current, base.get());
    EXPECT_EQ(base->closed.back(), std::make_pair(static_cast<OEngine*>(options.get()), 0));
    EXPECT_EQ(gNewGameNeeded, 1);
    // ApplyTo copies level 1 and speed segment 4, deals the new game itself (clearing the flag)
    // and saves only the options.
    options->ApplyTo(game);
    EXPECT_EQ(game.Level, 1);
    EXPECT_EQ(game.GameSpeed, 4);
    EXPECT_EQ(game.newGames, 1);
    EXPECT_EQ(gNewGameNeeded, 0);
    EXPECT_EQ(game.ownSaves, 1);
    EXPECT_EQ(game.saves, 0);
}

TEST_F(DialogFixture, PickGameAndPlayers) {
    auto pick = Make<APickGameWnd>(APickGameWnd::kFrame);
    auto players = Make<ARestartWnd2>(ARestartWnd2::kFrame);
    auto restart = Make<ARestartWnd>(ARestartWnd::kFrame);
    gRestartWnd = restart.get();
    gRestartWnd2 = players.get();

    // Unchanged kind: no new game at once, but the game screen's row flags one.
    ShowOver(pick.get());
    pick->OnKeyDown(vk::Return, 0);
    EXPECT_EQ(game.newGames, 0);
    pick->ApplyTo(game);
    EXPECT_EQ(gNewGameNeeded, 1);

    // Changed with score 0: dealt without asking.
    ShowOver(pick.get());
    Click(pick.get(), pick->kindGroup->boxes[2]);
    pick->OnKeyDown(vk::Return, 0);
    // A changed kind with score 0 is stored and dealt at once on Return.
    EXPECT_EQ(game.GameKind, 2);
    EXPECT_EQ(game.newGames, 1);

    // With a score: asks; No reselects the current kind.
    game.Score = 10;
    ShowOver(pick.get());
    Click(pick.get(), pick->kindGroup->boxes[3]);
    pick->OnKeyDown(vk::Return, 0);
    EXPECT_EQ(gActiveScreen.current, restart.get());
    restart->OnKeyDown(vk::Escape, 0);
    // No reselects kind 2, the kind stored by the earlier change.
    EXPECT_EQ(pick->kindGroup->selected, 2u);

    // Players: choosing the computer for player 0 makes player 1 human; Esc keeps it; Cancel in the kind
    // dialog leaves the kind alone.
    Click(pick.get(), pick->playersButton);
    ASSERT_EQ(gActiveScreen.current, players.get());
    // Set beforehand so that the check below shows Escape in the players dialog cleared it.
    gNewGameNeeded = 1;
    Click(players.get(), players->computer0);
    players->OnKeyDown(vk::Escape, 0);
    EXPECT_TRUE(game.Player1Computer);
    EXPECT_FALSE(game.Player2Computer);
    EXPECT_EQ(gNewGameNeeded, 0);
    pick->OnKeyDown(vk::Escape, 0);
    EXPECT_EQ(game.GameKind, 2);
    // Escape in the kind dialog closes with 1.
    EXPECT_EQ(base->closed.back().second, 1);
}

TEST_F(DialogFixture, PlayerBoxRules) {
    auto players = Make<ARestartWnd2>(ARestartWnd2::kFrame);
    struct Case {
        bool c0, c1;
        int clicked;  // 0 h0, 1 c0, 2 h1, 3 c1
        bool endC0, endC1;
    } cases[] = {{false, true, 1, true, false},  {true, false, 3, false, true},
                 {false, true, 3, false, true},  {false, false, 0, false, false},
                 {true, false, 0, false, false}, {false, true, 2, false, false}};
    // In the rows, choosing the computer for one player makes the other human, while choosing
    // human never changes the other player. Each human box always shows the opposite of its
    // computer box.
    for (const Case& c : cases) {
        game.Player1Computer = c.c0;
        game.Player2Computer = c.c1;
        ShowOver(players.get());
        OClipCheckBox* boxes[] = {players->human0, players->computer0, players->human1, players->computer1};
        Click(players.get(), boxes[c.clicked]);
        EXPECT_EQ(players->computer0->checked, c.endC0);
        EXPECT_EQ(players->human0->checked, !c.endC0);
        EXPECT_EQ(players->computer1->checked, c.endC1);
        EXPECT_EQ(players->human1->checked, !c.endC1);
        // Return closes the dialog, so the next case shows it afresh.
        players->OnKeyDown(vk::Return, 0);
    }
}

TEST_F(DialogFixture, HelpKeysAndMissingFile) {
    auto help = Make<AHelpTextWnd>(AHelpTextWnd::kFrame);
    ShowOver(help.get());
    const int page0 = help->view->position;
    // Down leaves the position alone, while Next moves it forward.
    help->OnKeyDown(vk::Down, 0);
    EXPECT_EQ(help->view->position, page0);
    help->OnKeyDown(vk::Next, 0);
    EXPECT_GT(help->view->position, page0);
    help->OnKeyDown(vk::Escape, 0);
    EXPECT_EQ(base->closed.back().second, 1);
    // Showing the dialog again starts at the top.
    ShowOver(help.get());
    EXPECT_EQ(help->view->position, 0);
    help->OnKeyDown(vk::Return, 0);
    EXPECT_EQ(base->closed.back().second, 0);
    // The generated help text deciphers, lays out to its end and scrolls there.
    const auto& lines = help->view->text->Lines();
    ASSERT_GT(lines.size(), 20u);
    // "Invalid" is the first word shown when the help file cannot be read, as the missing-file
    // case below checks.
    EXPECT_NE(lines[0]->words.at(0)->text, "Invalid");
    EXPECT_FALSE(lines.back()->words.empty());
    // Even a target far past the end leaves a position above 0.
    help->view->ScrollTo(1 << 30);
    EXPECT_GT(help->view->position, 0);

    AHelpTextWnd missing(&window, 0, 0, help->width, help->height, "no-such-help.dat");
    ASSERT_FALSE(missing.view->text->Lines().empty());
    EXPECT_EQ(missing.view->text->Lines()[0]->words.at(0)->text, "Invalid");
}

TEST_F(DialogFixture, IntroClosesAfterMoreThan7000MsOrAClick) {
    // With 30 ms ticks the intro closes at 7020, the first total above 7000; a single 7001 ms tick
    // closes it at once.
    for (const int tick : {30, 7001}) {
        gActiveScreen.current = nullptr;
        AIntroWnd intro(&window, 0, 0, 400, 400);
        int builds = 0;
        intro.buildPlaylist = [&] { ++builds; };
        intro.gameScreen = base.get();
        // On a 1024 x 768 screen the 800 x 600 window is centred at (1024 - 800) / 2 = 112 and
        // (768 - 600) / 2 = 84.
        headless::SetScreenSize(1024, 768);
        ASSERT_TRUE(intro.Show(&gActiveScreen.current));
        int total = 0;
        // The 10000 cap ends the loop if the intro never closes.
        while (gActiveScreen.current == &intro && total < 10000) {
            total += tick;
            gActiveScreen.current->Tick(tick);
        }
        EXPECT_EQ(total, tick == 30 ? 7020 : 7001);
        // The playlist is built once per intro, and control passes to gameScreen.
        EXPECT_EQ(builds, 1);
        EXPECT_EQ(gActiveScreen.current, base.get());
        EXPECT_EQ(headless::Window().x, 112);
        EXPECT_EQ(headless::Window().y, 84);
        EXPECT_EQ(headless::Window().width, 800);
    }
    gActiveScreen.current = nullptr;
    AIntroWnd intro(&window, 0, 0, 400, 400);
    intro.buildPlaylist = [] {};
    intro.gameScreen = base.get();
    ASSERT_TRUE(intro.Show(&gActiveScreen.current));
    // Releasing the right button leaves the intro open; releasing the left one hands over to
    // gameScreen.
    intro.OnRButtonUp(5, 5);
    EXPECT_EQ(gActiveScreen.current, &intro);
    intro.OnLButtonUp(5, 5);
    EXPECT_EQ(gActiveScreen.current, base.get());
}

}  // namespace
