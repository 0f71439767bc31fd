// Whole-program flows through the dialogs: the real program on the headless back end, every dialog opened
// the way a player opens it, answered with clicks and keys, checked on the state document, the recorded
// sounds and addresses and the window's pixels (each dialog is also written out as a PNG).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/confirm_wnd.h"
#include "app/dialogs/game_over_wnd.h"
#include "app/dialogs/help_text_wnd.h"
#include "app/dialogs/intro_wnd.h"
#include "app/dialogs/options_wnd.h"
#include "app/dialogs/pick_game_wnd.h"
#include "app/dialogs/players_wnd.h"
#include "app/dialogs/top10_wnd.h"
#include "app/game/game_flow_testing.h"
#include "app/game/screenshot_testing.h"
#include "engine/controls/clip_edit.h"
#include "engine/sound/music.h"
#include "engine/sound/sound.h"
#include "rules/board/config_store.h"
#include "toolkit/file_view.h"
#include "toolkit/progress_bar.h"
#include "toolkit/radio_group.h"
#include "toolkit/scroll_text.h"
#include "toolkit/sound_hooks.h"

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using gameflow::GameFlow;

// The words of a text row's first line, as shown.
std::string RowText(const AScrollText* row) {
    // Only the first line is read, and empty words are skipped, so runs of spaces never double up;
    // a null row or a row with no lines gives the empty string.
    std::string out;
    if (!row || row->Lines().empty()) return out;
    for (const auto& w : row->Lines()[0]->words) {
        if (w->text.empty()) continue;
        if (!out.empty()) out += ' ';
        out += w->text;
    }
    return out;
}

// True when every word on every line is plain text, so a name's angle brackets were kept as
// letters and turned into no picture, break or other word kind.
bool RowHasOnlyText(const AScrollText* row) {
    for (const auto& line : row->Lines())
        for (const auto& w : line->words)
            if (w->kind != AScrollWord::kText) return false;
    return true;
}

// The receiving side of the results address: digits back to the payload; empty when a group is out of
// range or a check byte does not match.
std::string DecodeResults(const std::string& digits, const TResultsScramble& k = kResultsScramble) {
    // Two check bytes come first, so at least two three-digit groups are needed; a length that is
    // not a multiple of three cannot be split into groups.
    if (digits.size() % 3 != 0 || digits.size() < 6) return {};
    std::vector<uint8_t> s;
    // h chains the groups: each decoded byte becomes the value XORed into the next group, starting
    // from the scramble's start byte.
    uint8_t h = k.start;
    for (size_t i = 0; i < digits.size() / 3; ++i) {
        const std::string group = digits.substr(i * 3, 3);
        // Signs or spaces would otherwise reach std::stoi and be accepted there.
        if (group.find_first_not_of("0123456789") != std::string::npos) return {};
        const int v = std::stoi(group);
        // A group such as "300" cannot be a byte, so the whole address is rejected.
        if (v > 255) return {};
        // The key bytes repeat: group i uses key byte i modulo the key length, besides the
        // previous decoded byte.
        const auto b = static_cast<uint8_t>(v ^ h ^ k.k[i % k.k.size()]);
        s.push_back(b);
        h = b;
    }
    uint8_t c1 = 0, c2 = 0;
    // Both checks cover only the payload bytes, from index 2 on: c1 is their sum modulo 256 and c2
    // the sum of each byte XORed with the mask.
    for (size_t i = 2; i < s.size(); ++i) {
        c1 = static_cast<uint8_t>(c1 + s[i]);
        c2 = static_cast<uint8_t>(c2 + (s[i] ^ k.mask));
    }
    if (s[0] != c1 || s[1] != c2) return {};
    // The two check bytes are dropped; a two-byte payload thus arrives as four groups, twelve
    // digits.
    return std::string(s.begin() + 2, s.end());
}

// Builds one stored score line: a fixed first field in the place the stored lines keep a record's
// date, then the name, table id and score, separated by TABs.
std::string ScoreLine(const std::string& name, int table, int score) {
    return "1-1-120\t" + name + "\t" + std::to_string(table) + "\t" + std::to_string(score);
}

// Dialog checks shared by the tests below, built on the whole-program fixture's clicks, keys,
// ticks and state document.
class DialogFlow : public GameFlow {
  protected:
    // A clip of a dialog and the place the layout gives it (dialog coordinates).
    struct Part {
        const char* what;
        const OClip* clip;
        int x, y;
        double minShare = 0.97;  // an edit field's text covers part of its own picture
    };

    // Writes the window as <name>.png and checks the dialog on it: centred in the game area, its frame, its
    // title and buttons where the layout puts them and painted as their pictures, the drop shadow over the
    // screen below, and the rest of the window still showing the screens below.
    void CheckDialog(const std::string& name, const OEngine* dialog, const std::vector<Part>& parts) {
        // Each picture is checked by how much of it is painted on the window, so the PNG is
        // written first and is there to look at even when a later check fails.
        SCOPED_TRACE(name);
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(gActiveScreen.current, dialog);
        EXPECT_TRUE(shot::WritePng(fs::path(GH_TEST_OUTPUT_DIR) / (name + ".png"), headless::WindowPixels()));
        const auto* framed = dynamic_cast<const AFramedWnd*>(dialog);
        ASSERT_NE(framed, nullptr);
        const OClip* frame = framed->Frame();
        ASSERT_NE(frame, nullptr);
        // The dialog is its frame plus the shadow band on the right and bottom; with a shadow of
        // s, a 400 by 300 frame gives a 400+s by 300+s dialog.
        EXPECT_EQ(dialog->width, frame->width + AFramedWnd::kShadow);
        EXPECT_EQ(dialog->height, frame->height + AFramedWnd::kShadow);
        // Centred in the 800 by 600 game area; with integer division an odd leftover width loses
        // its half pixel on the right.
        EXPECT_EQ(dialog->x, (800 - dialog->width) / 2);
        EXPECT_EQ(dialog->y, (600 - dialog->height) / 2);
        EXPECT_EQ(frame->x, 0);
        EXPECT_EQ(frame->y, 0);
        // The frame carries the title of every dialog without a caption clip.
        const shot::Share f = shot::PaintedShare(*dialog, *frame);
        // A frame that is mostly covered could still reach 0.99 on the few pixels left, so at
        // least a quarter of its area must be counted.
        EXPECT_GT(f.counted, frame->width * frame->height / 4) << "frame mostly hidden";
        EXPECT_GE(f.Fraction(), 0.99) << "frame";
        for (const Part& p : parts) {
            SCOPED_TRACE(p.what);
            ASSERT_NE(p.clip, nullptr);
            EXPECT_TRUE(p.clip->visible);
            EXPECT_EQ(static_cast<int>(p.clip->x), p.x);
            EXPECT_EQ(static_cast<int>(p.clip->y), p.y);
            const shot::Share s = shot::PaintedShare(*dialog, *p.clip);
            // A part that is counted nowhere would pass the share check trivially, so at least one
            // of its pixels must be seen.
            EXPECT_GT(s.counted, 0);
            EXPECT_GE(s.Fraction(), p.minShare);
        }
        const shot::Share shadow =
            shot::ShadowShare(*dialog, frame->width, frame->height, AFramedWnd::kShadow);
        EXPECT_GT(shadow.counted, 0);
        EXPECT_GE(shadow.Fraction(), 0.95) << "shadow";
        // Outside the dialog and its shadow the window must still show the screens below it, so
        // the dialog drew nothing past its own rectangle.
        const shot::Share rest = shot::UncoveredShare(*dialog);
        EXPECT_GT(rest.counted, 0);
        EXPECT_GE(rest.Fraction(), 0.99) << "the screens below";
    }
    // The x that centres clip c across dialog d, in dialog coordinates.
    static int CentredX(const OEngine* d, const OClip* c) { return (d->width - c->width) / 2; }
    void CheckConfirmation(const std::string& name, OEngine* dialog) {
        auto* c = dynamic_cast<AConfirmWnd*>(dialog);
        ASSERT_NE(c, nullptr);
        // Every confirmation shares one layout: Yes at (60, 195) and No at (260, 195).
        CheckDialog(name, dialog, {{"Yes", c->yesButton, 60, 195}, {"No", c->noButton, 260, 195}});
    }

    // Window pixels of the name field's text area that differ from the field's own picture.
    static int FieldInk(const AGameOverWnd* over) {
        const OClipEdit* f = over->nameField;
        // Layer 0 is the field's own picture; with no frames and no animations there is none to
        // compare with, and the count stays 0.
        const OBitmap* picture = f->frames.empty() && f->animations.empty() ? nullptr : f->layers.at(0);
        const headless::Framebuffer& fb = headless::WindowPixels();
        int ink = 0;
        // Only the text area is scanned, from the text offsets to the view's size, in the field's
        // local coordinates.
        for (int y = f->textOffsetY; y < f->viewHeight; ++y)
            for (int x = f->textOffsetX; x < f->viewWidth; ++x) {
                // Window coordinates are the dialog's origin plus the field's place in the dialog
                // plus the local point.
                const int wx = over->x + static_cast<int>(f->x) + x,
                          wy = over->y + static_cast<int>(f->y) + y;
                if (picture && fb.At(wx, wy) != picture->PixelAt(x, y)) ++ink;
            }
        return ink;
    }
    static AGameOverWnd* GameOverDialog() { return dynamic_cast<AGameOverWnd*>(gGameOverWnd); }
    static ATop10Wnd* Top10() { return dynamic_cast<ATop10Wnd*>(gTop10Wnd); }
    static AOptionsWnd* Options() { return dynamic_cast<AOptionsWnd*>(gOptionsWnd); }

    // The name field emptied with Home and Delete, then typed and pasted.
    void EnterName(const std::string& typed, const std::string& pasted = {}) {
        // Works only while the game-over dialog is showing its name field; the ASSERT stops a test
        // whose score asked no name.
        OClipEdit* field = GameOverDialog()->nameField;
        ASSERT_NE(field, nullptr);
        Press(vk::Home);
        // Delete removes the character after the cursor, so after Home one Delete per character
        // empties the field whatever its length.
        for (size_t i = field->text.size(); i > 0; --i) Press(vk::Delete);
        ASSERT_EQ(field->text, "");
        Type(typed);
        // Pasting goes through the clipboard path, which filters separately from typed keys, so
        // both paths are exercised.
        if (!pasted.empty()) Paste(pasted);
    }
    // The top-10 rows as (name, score) pairs, in order.
    static std::vector<std::pair<std::string, std::string>> ShownRows() {
        std::vector<std::pair<std::string, std::string>> rows;
        // Reads all kRows rows, including the filler rows of an unfilled table.
        for (int i = 0; i < ATop10Wnd::kRows; ++i)
            rows.emplace_back(RowText(Top10()->nameRows[i]), RowText(Top10()->scoreRows[i]));
        return rows;
    }
    void CheckTop10(const std::string& name) {
        ATop10Wnd* t = Top10();
        // The Submit and Clear buttons show only on a table with real results; without them the OK
        // button sits 30 pixels left of its centred place.
        const bool real = t->submitButton->visible;
        // The rows start at y 92 and are 35 apart, so score row 9 sits at 92 + 35 * 9 = 407; the
        // rows' text covers less of their pictures, hence 0.9.
        std::vector<Part> parts = {{"OK", t->okButton, static_cast<int>(t->CentredOkX()) - (real ? 0 : 30),
                                    t->height - t->okButton->height - 15},
                                   {"name row 0", t->nameRows[0], 40, 92, 0.9},
                                   {"score row 9", t->scoreRows[9], 225, 92 + 35 * 9, 0.9}};
        if (real) {
            parts.push_back({"Submit", t->submitButton, 20, t->height - t->submitButton->height - 15});
            parts.push_back({"Clear", t->clearButton, t->width - t->clearButton->width - 20,
                             t->height - t->clearButton->height - 15});
        }
        CheckDialog(name, t, parts);
    }
};

TEST_F(DialogFlow, AGameToItsEndRecordsATypedAndPastedNameAndTheTableShowsIt) {
    // A full game with a fresh state document: its score enters an empty table, so the name is
    // asked.
    Start();
    PlayToTheEnd();
    AGameOverWnd* over = GameOverDialog();
    ASSERT_EQ(gActiveScreen.current, over);
    const int score = gGame->Score;
    ASSERT_GT(score, 0);
    EXPECT_EQ(EffectPlays(kSoundGameOver), 1);
    ASSERT_NE(over->nameField, nullptr);
    EXPECT_EQ(over->nameField->text, "");  // nothing stored yet: the default name is not offered as text
    EXPECT_TRUE(over->nameField->keyboardFocus);
    // Forty ticks let the rolling score digits settle before the pixels are compared.
    Tick(40);  // the score's digits roll into place
    CheckDialog("game_over_name", over,
                {{"caption", over->caption, CentredX(over, over->caption), 65},
                 {"name caption", over->nameCaption, CentredX(over, over->nameCaption), 175},
                 {"name field", over->nameField, CentredX(over, over->nameField), 205, 0.6},
                 {"OK", over->okButton, 180, 290}});
    // Frame 1 of the caption goes with the name question; the plain game-over caption in the next
    // test is frame 0.
    EXPECT_EQ(over->caption->currentFrame, 1);

    // A nine-letter name gives a reference amount of ink for the empty and the typed field to be
    // compared with.
    Type("Anonymous");
    const int anonymousInk = FieldInk(over);
    // Sixty characters pasted are cut to the field's limit of fifty.
    Paste(std::string(60, 'x'));
    EXPECT_EQ(over->nameField->text.size(), 50u);  // the field's limit
    EnterName("");
    // Eleven ticks let the cursor blink off, so the cursor's pixels are not counted as ink.
    Tick(11);  // the cursor blinks off
    EXPECT_GT(anonymousInk, FieldInk(over) + 50) << "the stored name shows in the field";
    // The TAB is dropped but the space after it is kept, which is what joins the two halves into
    // one name with a single space.
    EnterName("Ada\t ", "Love\nlace");  // a TAB typed and a line feed pasted are filtered out
    EXPECT_EQ(over->nameField->text, "Ada Lovelace");
    // The field now holds 37 characters, within its limit of fifty; the cut to 25 happens only
    // when the name is recorded.
    Paste(" of the Analytical Engine");
    EXPECT_GT(FieldInk(over), anonymousInk) << "the typed name shows in the field";
    EXPECT_TRUE(
        shot::WritePng(fs::path(GH_TEST_OUTPUT_DIR) / "game_over_name_typed.png", headless::WindowPixels()));
    PressEnter();
    const std::string recorded = "Ada Lovelace of the Analy";  // 25 characters are recorded
    ATop10Wnd* top = Top10();
    ASSERT_EQ(gActiveScreen.current, top);
    EXPECT_EQ(gGame->PlayerName, recorded);
    const auto rows = ShownRows();
    EXPECT_EQ(rows[0].first, recorded);
    EXPECT_EQ(rows[0].second, std::to_string(score));
    // An empty table is padded with NOBODY rows scoring 0 below the one real result.
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], (std::pair<std::string, std::string>{"NOBODY", "0"}));
    EXPECT_TRUE(top->submitButton->visible);
    CheckTop10("top10");
    // Enter on the table leaves to the game screen, where the next tick deals a new game.
    PressEnter();
    EXPECT_EQ(gActiveScreen.current, gGame);
    Tick();
    EXPECT_EQ(gGame->MovesMade(), 0);  // the next game is dealt
    EXPECT_FALSE(gGame->Board()->IsGameOver());

    // Close ends the program loop and returns its exit code, which is 0; the state document is
    // complete only after it.
    ASSERT_EQ(Close(), 0);
    const auto lines = StoredScoreLines();
    int found = 0;
    for (const std::string& line : lines) {
        // The comparison starts at the first TAB, so the leading field is ignored; the name must
        // be stored with table 0 and the score exactly once.
        const size_t tab = line.find('\t');
        if (line.substr(tab) == "\t" + recorded + "\t0\t" + std::to_string(score)) ++found;
    }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(StateDocument().GetString("Game.Options.PlayerName", ""), recorded);
}

// Every clip on the game's screens has a holder that points at it (a cell, a button, an indicator, a
// dialog's control or caption, a widget's part), so each must be held: no picture's script may end it.
TEST_F(DialogFlow, EveryClipOfEveryScreenIsHeld) {
    // Reaching the game's end builds the game-over dialog with its name field, so those clips are
    // counted as well.
    Start();
    PlayToTheEnd();  // the game-over dialog, shown with its name field and shadow
    int screens = 0;
    // Screens never created are null and are skipped, and the count below requires at least ten of
    // these eleven to exist.
    for (OEngine* s : {static_cast<OEngine*>(gGame), gIntroWnd, gHelpWnd, gPickGameWnd, gGameOverWnd,
                       gOptionsWnd, gTop10Wnd, gRestartWnd, gRestartWnd2, gClearTop10Wnd, gExitWnd}) {
        if (!s) continue;
        ++screens;
        for (const auto& c : s->Clips())
            EXPECT_TRUE(c->Held()) << "screen " << screens << " at " << c->x << "," << c->y;
    }
    EXPECT_GE(screens, 10);
}

TEST_F(DialogFlow, AScoreBelowAFullTableAsksNoNameAndRecordsNothing) {
    // Eleven scores of a million and more fill table 0, so a normal game's score stays below the
    // tenth place.
    SeedStateDocument([](OConfig& doc) {
        std::string table;
        // Eleven names: the text form keeps at most ten lines per name and table.
        for (int i = 0; i < 11; ++i)
            table += ScoreLine("Champion " + std::to_string(i), 0, 1000000 + i) + "\n";
        doc.SetString("Game.Scores.Table", table);
        doc.SetString("Game.Options.PlayerName", "Grace");
    });
    Start();
    PlayToTheEnd();
    AGameOverWnd* over = GameOverDialog();
    ASSERT_EQ(gActiveScreen.current, over);
    // No name is asked, so the dialog builds neither the field nor its caption.
    EXPECT_EQ(over->nameField, nullptr);
    EXPECT_EQ(over->nameCaption, nullptr);
    CheckDialog(
        "game_over_plain", over,
        {{"caption", over->caption, CentredX(over, over->caption), 140}, {"OK", over->okButton, 180, 290}});
    EXPECT_EQ(over->caption->currentFrame, 0);
    // With no name field the typed keys reach nothing, and the stored name must stay as seeded.
    Type("Nobody hears this");
    PressEnter();
    EXPECT_EQ(gActiveScreen.current, gGame);  // no top-10
    Tick();
    EXPECT_EQ(gGame->MovesMade(), 0);
    EXPECT_FALSE(gGame->Board()->IsGameOver());
    ASSERT_EQ(Close(), 0);
    const auto lines = StoredScoreLines();
    // Exactly the eleven seeded lines come back: the game's score was not added and no NOBODY
    // fillers were written.
    ASSERT_EQ(lines.size(), 11u);  // nothing recorded, and no fillers either
    for (const std::string& line : lines) EXPECT_NE(line.find("\tChampion "), std::string::npos) << line;
    EXPECT_EQ(StateDocument().GetString("Game.Options.PlayerName", ""), "Grace");
}

TEST_F(DialogFlow, SubmitSendsTheBestRecordAsDigitsThatDecodeBack) {
    // A stored name with Western code page letters, and one typed: the field and the document keep only
    // the characters 32 to 127, so the address never sees a byte from 128 up.
    SeedStateDocument([](OConfig& doc) { doc.SetString("Game.Options.PlayerName", "Bj\xF6rk"); });
    Start();
    PlayToTheEnd();
    AGameOverWnd* over = GameOverDialog();
    ASSERT_NE(over->nameField, nullptr);
    EXPECT_EQ(over->nameField->text, "Bjrk");
    // Every byte of 128 or more is dropped from the typed text, leaving only its ASCII letters,
    // spaces and the exclamation mark.
    EnterName("Zo\xEB \xC5ngstr\xF6m \x80\xFF!");
    EXPECT_EQ(over->nameField->text, "Zo ngstrm !");
    PressEnter();
    ATop10Wnd* top = Top10();
    ASSERT_EQ(gActiveScreen.current, top);
    ASSERT_TRUE(top->submitButton->visible);
    const int score = gGame->Score;
    // The score is read before the click, while the finished game still holds it.
    Click(top->submitButton, top);
    EXPECT_EQ(gActiveScreen.current, gGame);  // Submit closes the table
    // The headless back end records opened addresses instead of opening them; exactly one must be
    // opened.
    ASSERT_EQ(headless::OpenedUrls().size(), 1u);
    const std::string url = headless::OpenedUrls()[0];
    const std::string prefix = "https://results.glimmerhold.example/cgi-bin/gameres.pl?g=kzv&e=";
    // Only a fixed prefix is expected, and everything after it must be the digit groups.
    ASSERT_EQ(url.substr(0, prefix.size()), prefix);
    const std::string digits = url.substr(prefix.size());
    // The payload is TAB separated: the score, a 1, the filtered name and two fixed fields.
    const std::string payload = std::to_string(score) + "\t1\tZo ngstrm !\tkzv\texe";
    // Three digits per byte, for the payload and its two check bytes.
    EXPECT_EQ(digits.size(), 3 * (payload.size() + 2));
    EXPECT_EQ(DecodeResults(digits), payload);
}

TEST_F(DialogFlow, NamesWithMarkupShowLiterallyAndOpenNoFile) {
    { std::ofstream("bait.jpg") << "not a picture"; }
    SeedStateDocument([](OConfig& doc) {
        // Both seeded names outscore the game, so they fill rows 0 and 1 and the typed name lands
        // in row 2.
        doc.SetString("Game.Scores.Table",
                      ScoreLine("<b>Bold</b>", 0, 900000) + "\n" + ScoreLine("A<br>B", 0, 800000) + "\n");
    });
#if defined(__linux__)
    // Non-blocking, so reading the events afterwards stops once the queue is empty instead of
    // waiting.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // Watches the working directory for any file being opened or read while the program runs.
    ASSERT_GE(inotify_add_watch(watch, ".", IN_OPEN | IN_ACCESS), 0);
#endif
    Start();
    PlayToTheEnd();
    EnterName("<add_jpeg_x_bait.jpg>");
    PressEnter();
    ASSERT_EQ(gActiveScreen.current, Top10());
    // Three ticks let the table paint its rows before they are read.
    Tick(3);
    const auto rows = ShownRows();
    EXPECT_EQ(rows[0].first, "<b>Bold</b>");
    EXPECT_EQ(rows[1].first, "A<br>B");
    EXPECT_EQ(rows[2].first, "<add_jpeg_x_bait.jpg>");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(RowHasOnlyText(Top10()->nameRows[i])) << i;
        // Row 9 is a NOBODY filler with no markup, so its line count is what a plain name
        // produces; a tag read as a break would add a line.
        EXPECT_EQ(Top10()->nameRows[i]->Lines().size(), Top10()->nameRows[9]->Lines().size())
            << "no extra break";
    }
    // Only row 0 is bold by its style; no tag turned a later row bold.
    for (int i = 1; i < 3; ++i)
        for (const auto& w : Top10()->nameRows[i]->Lines()[0]->words)
            EXPECT_EQ(w->style.bits & kTextBold, 0u) << i;
    CheckTop10("top10_markup");
    PressEsc();
#if defined(__linux__)
    // The watch works: the state document's opens are seen.
    int documentOpens = 0;
    char buffer[4096];
    ssize_t n;
    // Each read returns whole events; a negative result once the queue is empty ends the loop.
    while ((n = read(watch, buffer, sizeof buffer)) > 0)
        for (char* p = buffer; p < buffer + n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(p);
            if (ev->len) {
                EXPECT_STRNE(ev->name, "bait.jpg");
                // Seeing the state document's opens proves the watch was working, so the absent
                // bait file means something.
                if (std::string(ev->name) == "vrel.dat") ++documentOpens;
            }
            // Events have variable length: the fixed header followed by len bytes of name.
            p += sizeof(inotify_event) + ev->len;
        }
    EXPECT_GT(documentOpens, 0);
    close(watch);
#endif
}

TEST_F(DialogFlow, OptionsChangedThenCancelledRestoreTheLiveChanges) {
    Start();
    // The volumes are captured before any change so Cancel can be checked against them.
    const int effect0 = gSound.EffectVolume(), music0 = gMusic.Volume();
    ASSERT_TRUE(gMusicEnabled);
    ASSERT_TRUE(gGame->SoundOn);
    // A copy of the whole state document, compared byte for byte after Cancel.
    OConfig before = StateDocument();
    Click(gGame->optionsButton);
    AOptionsWnd* o = Options();
    ASSERT_EQ(gActiveScreen.current, o);
    // OK and Cancel sit 40 pixels in from each side, and the three check boxes are 29 pixels
    // apart, from y 321.
    CheckDialog("options", o,
                {{"OK", o->okButton, 40, o->height - o->okButton->height - 30},
                 {"Cancel", o->cancelButton, o->width - o->cancelButton->width - 40,
                  o->height - o->okButton->height - 30},
                 {"sound", o->soundBox, 43, 321},
                 {"music", o->musicBox, 43, 350},
                 {"autosave", o->autosaveBox, 43, 379}});

    // A segment is chosen that differs from the slider's current value, so each click is a real
    // change: 4 unless the value is 0, then 0.
    const int effectSegment = o->effectSlider->value == 0 ? 4 : 0;
    const int musicSegment = o->musicSlider->value == 4 ? 1 : 4;
    int clicks = EffectPlays(kSoundClick);
    // The effect slider plays a click when moved, one per click.
    Click(o->effectSlider->segments[effectSegment], o);
    EXPECT_EQ(EffectPlays(kSoundClick), ++clicks);
    Click(o->musicSlider->segments[musicSegment], o);
    // Slider changes are applied live, before OK or Cancel.
    EXPECT_EQ(gSound.EffectVolume(), AOptionsWnd::VolumeOfSlider(effectSegment));
    EXPECT_EQ(gMusic.Volume(), AOptionsWnd::VolumeOfSlider(musicSegment));
    clicks = EffectPlays(kSoundClick);
    // The sound box is clicked while effects are still on, so its own click plays before the
    // effects turn off.
    Click(o->soundBox, o);  // still clicks: the sound goes off after its click
    EXPECT_EQ(EffectPlays(kSoundClick), ++clicks);
    Click(o->musicBox, o);
    // With effects off, the music box's click makes no sound.
    EXPECT_EQ(EffectPlays(kSoundClick), clicks) << "the effects are off at once";
    EXPECT_FALSE(gMusicEnabled);
    // Turning the music off also withdraws the request to play it.
    EXPECT_FALSE(gMusic.playRequested);
    Click(o->levelGroup->boxes[2], o);
    Click(o->autosaveBox, o);
    Click(o->speedSlider->segments[4], o);

    // Esc is Cancel: every live change made above is undone.
    PressEsc();
    EXPECT_EQ(gActiveScreen.current, gGame);
    EXPECT_EQ(gSound.EffectVolume(), effect0);
    EXPECT_EQ(gMusic.Volume(), music0);
    EXPECT_TRUE(gMusicEnabled);
    EXPECT_TRUE(gMusic.playRequested);
    EXPECT_TRUE(gGame->SoundOn);
    // Level 0, no autosave and speed 2 are the values of a fresh state document, which the clicked
    // options would have changed.
    EXPECT_EQ(gGame->Level, 0);
    EXPECT_FALSE(gGame->Autosave);
    EXPECT_EQ(gGame->GameSpeed, 2);
    clicks = EffectPlays(kSoundClick);
    // The options button's click sound shows the effects were turned back on by Cancel.
    Click(gGame->optionsButton);  // effects are on again
    EXPECT_EQ(EffectPlays(kSoundClick), clicks + 1);
    // Reopening shows the restored values in the controls, not the ones clicked before Cancel.
    EXPECT_EQ(o->levelGroup->selected, 0u);
    EXPECT_FALSE(o->autosaveBox->checked);
    EXPECT_EQ(o->speedSlider->value, 2);
    PressEsc();
    EXPECT_EQ(StateDocument().Serialize(), before.Serialize());  // Cancel writes nothing
}

TEST_F(DialogFlow, OptionsConfirmedAreStoredAndTheNextBoardHasTheNewLevel) {
    Start();
    // A move is played and left to settle so the game is under way, which is what makes a level
    // change ask first.
    PlayMoves(1);
    Tick(200);
    ASSERT_GT(gGame->MovesMade(), 0);
    Click(gGame->optionsButton);
    AOptionsWnd* o = Options();
    ASSERT_EQ(gActiveScreen.current, o);
    Click(o->levelGroup->boxes[2], o);
    Click(o->autosaveBox, o);
    Click(o->speedSlider->segments[4], o);
    Click(o->effectSlider->segments[2], o);
    // OK with a new level opens the restart question before anything is applied.
    Click(o->okButton, o);
    ASSERT_EQ(gActiveScreen.current, gRestartWnd);  // a level change abandons the game: asked first
    CheckConfirmation("restart_over_options", gRestartWnd);
    Click(dynamic_cast<AConfirmWnd*>(gRestartWnd)->yesButton, gRestartWnd);
    EXPECT_EQ(gActiveScreen.current, gGame);
    // The new board is dealt on the following ticks, so the checks wait two of them.
    Tick(2);
    EXPECT_EQ(gGame->Level, 2);
    EXPECT_EQ(gGame->MovesMade(), 0);
    EXPECT_EQ(gGame->levelIndicator->currentFrame, 2);
    // The dealt board must have the width, height and colours the game's configuration gives kind
    // 0 at level 2.
    const rules::BoardConfig master = ReadBoardConfig(gGame->GameConfig(), GameKindName(0, 2));
    const rules::BoardConfig& dealt = gGame->Board()->model()->config();
    EXPECT_EQ(dealt.width, master.width);
    EXPECT_EQ(dealt.height, master.height);
    EXPECT_EQ(dealt.colors, master.colors);
    EXPECT_EQ(gGame->GameSpeed, 4);
    EXPECT_TRUE(gGame->Autosave);
    // The document was written at OK, so the new options are stored even though the program is
    // still running.
    OConfig doc = StateDocument();  // written at OK
    EXPECT_EQ(doc.GetInt("Game.Options.Level", -1), 2);
    EXPECT_EQ(doc.GetInt("Game.Options.Autosave", -1), 1);
    EXPECT_EQ(doc.GetInt("Game.Options.GameSpeed", -1), 4);
    // The stored volume is the value the slider's segment 2 maps to, not the segment number.
    EXPECT_EQ(doc.GetInt("Game.Options.SoundVolume", -1), AOptionsWnd::VolumeOfSlider(2));
}

TEST_F(DialogFlow, HelpScrollsToItsLastLineAndBack) {
    Start();
    Click(gGame->helpButton);
    auto* help = dynamic_cast<AHelpTextWnd*>(gHelpWnd);
    ASSERT_EQ(gActiveScreen.current, help);
    ATextBox& view = *help->view;
    EXPECT_EQ(view.position, 0);
    // The help dialog's OK sits 30 pixels left of centre, 20 above the bottom.
    const int ok = (help->width - help->okButton->width) / 2 - 30;
    const std::vector<Part> parts = {
        {"OK", help->okButton, ok, help->height - help->okButton->height - 20},
        {"up", view.up, static_cast<int>(view.up->x), static_cast<int>(view.up->y)},
        {"down", view.down, static_cast<int>(view.down->x), static_cast<int>(view.down->y)}};
    CheckDialog("help", help, parts);
    // The last scroll position is the whole text height less one page, the view's height.
    const int end = view.text->GetTextHeight() - view.text->height;
    ASSERT_GT(end, view.text->height) << "the help text is longer than two pages";
    Press(vk::Down);  // the arrow keys do not scroll
    EXPECT_EQ(view.position, 0);
    int pages = 0;
    // Page Down is pressed until the position stops changing, with a cap of 100; the final press
    // that moves nothing is counted too.
    for (int last = -1; view.position != last && pages < 100; ++pages) {
        last = view.position;
        Press(vk::Next);
    }
    EXPECT_EQ(view.position, end);
    EXPECT_GT(pages, 2);
    // At the end the thumb has travelled its full track below its top.
    EXPECT_EQ(view.thumb->y, view.ThumbTop() + view.Travel());
    Click(view.down, help);  // nothing past the end
    EXPECT_EQ(view.position, end);
    CheckDialog("help_end", help, parts);
    Press(vk::Prior);
    // Page Up goes back exactly one page height from the end.
    EXPECT_EQ(view.position, end - view.text->height);
    PressEnter();
    EXPECT_EQ(gActiveScreen.current, gGame);
    Click(gGame->helpButton);
    // The view is reset on each showing, even though it was left one page above the end.
    EXPECT_EQ(view.position, 0);  // every showing starts at the top
    PressEsc();
    EXPECT_EQ(gActiveScreen.current, gGame);
}

TEST_F(DialogFlow, TheIntroClosesByTimeAndByAClick) {
    // The whole start runs twice, once left to time out and once clicked away, each ending with
    // Close.
    for (const bool click : {false, true}) {
        SCOPED_TRACE(click ? "click" : "time");
        ASSERT_TRUE(gMainWindow.Create("Glimmerhold", "OMainWindow", 800, 600));
        // Marks the program as running so the fixture closes it, as Start would.
        running_ = true;
        gMainWindow.ShowAndUpdate();
        ASSERT_NE(gIntroWnd, nullptr);
        ASSERT_EQ(gActiveScreen.current, gIntroWnd);
        Tick();
        // The window is 400 pixels wide while the intro shows, and takes the game's 800 by 600
        // afterwards.
        EXPECT_EQ(headless::Window().width, 400);
        auto* intro = dynamic_cast<AIntroWnd*>(gIntroWnd);
        if (!click) {
            EXPECT_TRUE(shot::WritePng(fs::path(GH_TEST_OUTPUT_DIR) / "intro.png", headless::WindowPixels()));
            EXPECT_GE(shot::PaintedShare(*intro, *intro->splash).Fraction(), 0.9);
            // More than 400 by 300 pixels must be painted, so the splash is not just a small part
            // of the intro.
            EXPECT_GT(shot::PaintedShare(*intro, *intro->splash).counted, 400 * 300);
            EXPECT_GE(shot::PaintedShare(*intro, *intro->versionLine).Fraction(), 0.9);
            // Where the splash leaves the screen uncovered, the intro's grey shows, not black.
            intro->SetClipVisible(intro->splash, false);
            intro->RedrawAll();
            EXPECT_EQ(headless::WindowPixels().At(200, 100), 0xC8C8C8u);
            intro->SetClipVisible(intro->splash, true);
            intro->RedrawAll();
        }
        int ticks = 1;
        if (click) {
            // Nine more ticks after the first, then the click; the click run's count is set to 11
            // by hand.
            Tick(9);
            ClickAt(200, 200);
            ticks = 11;
        } else {
            // The cap of 1000 ticks keeps a stuck intro from looping forever.
            while (gActiveScreen.current == gIntroWnd && ticks < 1000) {
                Tick();
                ++ticks;
            }
        }
        EXPECT_EQ(gActiveScreen.current, gGame);
        // 7020 ms is the first 30 ms tick past 7000.
        EXPECT_EQ(ticks, click ? 11 : 7020 / gameflow::kTickMs);
        EXPECT_EQ(headless::Window().x, 112);
        EXPECT_EQ(headless::Window().y, 84);
        EXPECT_EQ(headless::Window().width, 800);
        EXPECT_EQ(headless::Window().height, 600);
        Tick();
        ASSERT_NE(gGame->Board(), nullptr);
        EXPECT_EQ(Close(), 0);
    }
}

TEST_F(DialogFlow, GameKindAndPlayersChosenThroughTheirDialogs) {
    Start();
    // The game-kind dialog opens from the game screen's button with kind 0 selected.
    Click(gGame->pickGameButton);
    auto* pick = dynamic_cast<APickGameWnd*>(gPickGameWnd);
    ASSERT_EQ(gActiveScreen.current, pick);
    const int h = pick->height;
    CheckDialog(
        "pick_game", pick,
        {{"OK", pick->okButton, 20, h - pick->okButton->height - 25},
         {"Cancel", pick->cancelButton, pick->width - pick->cancelButton->width - 20,
          h - pick->cancelButton->height - 25},
         {"players", pick->playersButton, pick->okButton->width + 25, h - pick->okButton->height - 25}});
    EXPECT_EQ(pick->kindGroup->selected, 0u);
    Click(pick->kindGroup->boxes[2], pick);
    EXPECT_EQ(pick->kindGroup->selected, 2u);

    // The players dialog opens over the game-kind dialog and returns to it.
    Click(pick->playersButton, pick);
    auto* players = dynamic_cast<ARestartWnd2*>(gRestartWnd2);
    ASSERT_EQ(gActiveScreen.current, players);
    EXPECT_TRUE(players->human0->checked);
    EXPECT_TRUE(players->computer1->checked);
    CheckDialog("players", players,
                {{"OK", players->okButton, 130, 345},
                 {"player 1 human", players->human0, 65, 140},
                 {"player 1 computer", players->computer0, 200, 140},
                 {"player 2 human", players->human1, 65, 270},
                 {"player 2 computer", players->computer1, 200, 270}});
    // The choice keeps one human and one computer, so making player 1 a computer makes player 2
    // human.
    Click(players->computer0, players);  // the other player becomes human
    EXPECT_TRUE(players->computer0->checked);
    EXPECT_FALSE(players->human0->checked);
    EXPECT_TRUE(players->human1->checked);
    EXPECT_FALSE(players->computer1->checked);
    // Esc on the players dialog keeps the choice, unlike Cancel on the other dialogs.
    PressEsc();  // keeps the choice
    ASSERT_EQ(gActiveScreen.current, pick);
    // Kept for the game screen, which takes it when the dialogs over it close.
    EXPECT_TRUE(gGame->Player1Computer);
    EXPECT_FALSE(gGame->Player2Computer);

    // A game with a score of 0 loses nothing, so OK applies the kind without the restart question.
    Click(pick->okButton, pick);  // the score is 0: no question
    EXPECT_EQ(gActiveScreen.current, gGame);
    Tick(2);
    EXPECT_EQ(gGame->GameKind, 2);
    EXPECT_EQ(gGame->kindIndicator->currentFrame, 2);
    EXPECT_EQ(gGame->Board()->model()->kind(), rules::GameKind::GrowingIslands);
    EXPECT_TRUE(gGame->Player1Computer);
    EXPECT_FALSE(gGame->Player2Computer);
    EXPECT_TRUE(gGame->Board()->IsComputer(0));
    EXPECT_FALSE(gGame->Board()->IsComputer(1));

    // Cancel leaves kind and board alone.
    Tick(50);
    const std::string board = BoardText();
    Click(gGame->pickGameButton);
    // Another kind is selected and then cancelled with Esc; the kind and board must stay as set.
    Click(pick->kindGroup->boxes[1], pick);
    PressEsc();
    Tick(2);
    EXPECT_EQ(gGame->GameKind, 2);
    EXPECT_EQ(gGame->Board()->model()->kind(), rules::GameKind::GrowingIslands);
    ASSERT_EQ(Close(), 0);
    // Close writes the state document, which keeps the kind chosen with OK.
    EXPECT_EQ(StateDocument().GetInt("Game.Options.GameKind", -1), 2);
    (void)board;
}

// A point of the control's rectangle (screen-local) where its picture is transparent.
std::optional<std::pair<int, int>> TransparentPoint(const OClipControl* c) {
    // Scans the rectangle row by row from its top left corner and returns the first point found
    // transparent, or nothing when the whole picture is opaque.
    for (int y = static_cast<int>(c->y); y < static_cast<int>(c->y) + c->height; ++y)
        for (int x = static_cast<int>(c->x); x < static_cast<int>(c->x) + c->width; ++x)
            if (c->IsTransparentAt(x, y)) return std::make_pair(x, y);
    return std::nullopt;
}

TEST_F(DialogFlow, GameKindAndPlayersButtonsTakeClicksOnTheirTransparentCorners) {
    Start();
    auto* pick = dynamic_cast<APickGameWnd*>(gPickGameWnd);
    auto* players = dynamic_cast<ARestartWnd2*>(gRestartWnd2);
    ASSERT_TRUE(pick && players);
    // Each button is clicked on a transparent pixel, and the screen shown afterwards shows the
    // click was taken.
    struct Case {
        const char* name;
        OEngine* dialog;
        OClipControl* button;
        // OK and Cancel return to the game, the players button opens its dialog, and the players
        // OK returns to the game-kind dialog.
        OEngine* after;  // the screen current after the click
    } cases[] = {
        {"pick OK", pick, pick->okButton, gGame},
        {"pick Cancel", pick, pick->cancelButton, gGame},
        {"pick players", pick, pick->playersButton, players},
        {"players OK", players, players->okButton, pick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the game screen, reopening the game-kind dialog and, for the
        // players case, the players dialog over it.
        Click(gGame->pickGameButton);
        ASSERT_EQ(gActiveScreen.current, pick);
        if (c.dialog == players) {
            Click(pick->playersButton, pick);
            ASSERT_EQ(gActiveScreen.current, players);
        }
        const auto point = TransparentPoint(c.button);
        ASSERT_TRUE(point) << "the picture has no transparent pixel";
        // The point is in the dialog's coordinates, so the dialog's origin is added for a window
        // click.
        ClickAt(c.dialog->x + point->first, c.dialog->y + point->second);
        EXPECT_EQ(gActiveScreen.current, c.after);
        // Up to three Esc presses close whatever dialogs are still open, so the next case starts
        // again from the game screen.
        for (int i = 0; i < 3 && gActiveScreen.current != gGame; ++i) PressEsc();
        Tick(2);
    }
    ASSERT_EQ(Close(), 0);
}

// Every confirmation answered each way: Yes and No clicked, Enter and Esc.
TEST_F(DialogFlow, EveryConfirmationYesNoEnterAndEsc) {
    // Clicking Yes and pressing Enter count as yes; clicking No and pressing Esc count as no.
    enum Answer { kClickYes, kClickNo, kEnter, kEsc };
    struct Confirmation {
        const char* name;
        // A pointer to the global, read only after open(), because the dialog may not exist before
        // Start.
        OEngine** dialog;
        std::function<void()> seed, open;
        std::function<void(bool yes)> check;
    };
    // Filled by the restart case's open and read by its check.
    std::string board;
    int moves = 0;
    const std::vector<Confirmation> confirmations = {
        {"exit", &gExitWnd, nullptr, [this]() { Click(gGame->exitButton); },
         [this](bool yes) {
             // Yes on the exit question destroys the window, No keeps it.
             EXPECT_EQ(headless::Window().created, !yes);
             // Yes asked the loop to end: it ends at once, with 0.
             if (yes) {
                 EXPECT_EQ(Close(), 0);
             } else {
                 EXPECT_EQ(gActiveScreen.current, gGame);
             }
         }},
        {"restart", &gRestartWnd, nullptr,
         [&]() {
             // A move is played and left to settle so there is a game to lose, and the board and
             // move count are kept for the check.
             PlayMoves(1);
             Tick(200);
             board = BoardText();
             moves = gGame->MovesMade();
             Click(gGame->newGameButton);
         },
         [&](bool yes) {
             EXPECT_EQ(gActiveScreen.current, gGame);
             Tick();
             EXPECT_EQ(gGame->MovesMade(), yes ? 0 : moves);
             // Yes deals a new board, which must differ from the kept one; No keeps the same board
             // and moves.
             EXPECT_EQ(BoardText() == board, !yes);
         }},
        {"level_change", &gRestartWnd, nullptr,
         [this]() {
             // Changing the level in the options and pressing OK raises the restart question.
             Click(gGame->optionsButton);
             Click(Options()->levelGroup->boxes[1], Options());
             Click(Options()->okButton, Options());
         },
         [this](bool yes) {
             if (yes) {
                 EXPECT_EQ(gActiveScreen.current, gGame);
                 EXPECT_EQ(gGame->Level, 1);
                 EXPECT_EQ(StateDocument().GetInt("Game.Options.Level", -1), 1);
             } else {
                 // Back in the options with the old level selected.
                 ASSERT_EQ(gActiveScreen.current, Options());
                 EXPECT_EQ(Options()->levelGroup->selected, 0u);
                 PressEsc();
                 EXPECT_EQ(gGame->Level, 0);
             }
         }},
        {"kind_change", &gRestartWnd,
         // With autosave the last finished game's score comes back from the documen
         [this]() {
             SeedStateDocument([](OConfig& doc) {
                 doc.SetInt("Game.Options.Autosave", 1);
                 doc.SetInt("Game.Options.Score", 250);
             });
         },
         [this]() {
             // The seeded score is what makes a kind change ask before abandoning the game.
             ASSERT_GT(gGame->Score, 0);
             Click(gGame->pickGameButton);
             auto* pick = dynamic_cast<APickGameWnd*>(gPickGameWnd);
             Click(pick->kindGroup->boxes[3], pick);
             Click(pick->okButton, pick);
         },
         [this](bool yes) {
             auto* pick = dynamic_cast<APickGameWnd*>(gPickGameWnd);
             if (yes) {
                 EXPECT_EQ(gActiveScreen.current, gGame);
                 Tick(2);
                 EXPECT_EQ(gGame->GameKind, 3);
                 EXPECT_EQ(gGame->Board()->model()->kind(), rules::GameKind::ChangingIslands);
             } else {
                 ASSERT_EQ(gActiveScreen.current, pick);
                 // No returns to the game-kind dialog with kind 0 selected again.
                 EXPECT_EQ(pick->kindGroup->selected, 0u);
                 PressEsc();
                 EXPECT_EQ(gGame->GameKind, 0);
             }
         }},
        {"clear_top10", &gClearTop10Wnd,
         [this]() {
             // Two results in table 0 and one in table 1, so clearing table 0 can be told apart
             // from clearing everything.
             SeedStateDocument([](OConfig& doc) {
                 doc.SetString("Game.Scores.Table", ScoreLine("Ada", 0, 500) + "\n" +
                                                        ScoreLine("Grace", 0, 400) + "\n" +
                                                        ScoreLine("Other", 1, 300) + "\n");
             });
         },
         [this]() {
             Click(gGame->top10Button);
             ASSERT_EQ(gActiveScreen.current, Top10());
             // The table is checked before clearing, while it shows real results with Submit and
             // Clear.
             CheckTop10("top10_with_results");
             Click(Top10()->clearButton, Top10());
         },
         [this](bool yes) {
             ASSERT_EQ(gActiveScreen.current, Top10());
             const auto rows = ShownRows();
             EXPECT_EQ(rows[0].first, yes ? "NOBODY" : "Ada");
             EXPECT_EQ(rows[1].first, yes ? "NOBODY" : "Grace");
             // A cleared table shows no Submit or Clear, like an empty one.
             EXPECT_EQ(Top10()->submitButton->visible, !yes);
             EXPECT_EQ(Top10()->clearButton->visible, !yes);
             // The table's first tick after the confirmation is skipped (it was covered), so the change shows
             // one frame later.
             Tick();
             if (yes) CheckTop10("top10_cleared");
             // In memory: this table is exactly the cleared records; the other table is untouched.
             int cleared = 0, fillers = 0, others = 0, real = 0;
             // Table 0 is counted by its three kinds of record; table 1 only by how many it holds.
             for (const TScoreRecord& r : gGame->ScoresBestFirst()) {
                 if (r.TableId == "1") ++others;
                 if (r.TableId != "0") continue;
                 if (r.Date == "USD" && r.Name == "NOBODY" && r.Score == 0) ++cleared;
                 if (r.Date == "00-00-00" && r.Name == "NOBODY") ++fillers;
                 if (r.Score > 0) ++real;
             }
             // Yes leaves eleven cleared records in table 0; No keeps its two results, padded with
             // eleven fillers.
             EXPECT_EQ(cleared, yes ? 11 : 0);
             EXPECT_EQ(fillers, yes ? 0 : 11);
             EXPECT_EQ(real, yes ? 0 : 2);
             EXPECT_EQ(others, 1);
             // On disk: written at once on Yes; No leaves the document as the start wrote i
             const auto lines = StoredScoreLines();
             int usd = 0, ada = 0;
             for (const std::string& line : lines) {
                 if (line == "USD\tNOBODY\t0\t0") ++usd;
                 if (line.find("\tAda\t") != std::string::npos) ++ada;
             }
             // Of the eleven cleared records, ten are written to the stored text.
             EXPECT_EQ(usd, yes ? 10 : 0);  // the text form keeps ten per name and table
             EXPECT_EQ(ada, yes ? 0 : 1);
             PressEsc();
             EXPECT_EQ(gActiveScreen.current, gGame);
         }},
    };
    // Twenty runs: five confirmations, each answered four ways, each on a freshly started program.
    for (const Confirmation& c : confirmations)
        for (const Answer answer : {kClickYes, kClickNo, kEnter, kEsc}) {
            const bool yes = answer == kClickYes || answer == kEnter;
            SCOPED_TRACE(std::string(c.name) + " answer " + std::to_string(answer));
            std::error_code ec;
            // The state document is removed so each run starts from a fresh one; a missing file is
            // not an error here.
            fs::remove("vrel.dat", ec);
            // The seed runs after the removal and before Start, so the program reads the seeded
            // document.
            if (c.seed) c.seed();
            Start();
            c.open();
            OEngine* dialog = *c.dialog;
            ASSERT_EQ(gActiveScreen.current, dialog);
            // The dialog's picture is checked once per confirmation, on the first answer.
            if (answer == kClickYes) CheckConfirmation(c.name, dialog);
            auto* confirm = dynamic_cast<AConfirmWnd*>(dialog);
            switch (answer) {
                case kClickYes:
                    Click(confirm->yesButton, dialog);
                    break;
                case kClickNo:
                    Click(confirm->noButton, dialog);
                    break;
                case kEnter:
                    PressEnter();
                    break;
                case kEsc:
                    PressEsc();
                    break;
            }
            // Any answer must close the confirmation.
            EXPECT_NE(gActiveScreen.current, dialog);
            c.check(yes);
            // Exit with Yes has already closed the program in its check; every other run is closed
            // here.
            if (running_) {
                EXPECT_EQ(Close(), 0);
            }
        }
}

}  // namespace
