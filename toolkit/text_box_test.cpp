/*
 * Checks ATextBox layout, clamping, paging, thumb drags and auto-scroll, and AFileView loading, on
 * a headless window with a fixed renderer. Pictures are single solid frames, so each part is
 * exactly the size asked for. Make uses a 300-high track with 16-high arrows inside it, so the
 * thumb's travel starts at y 16 and, with a 20-high thumb, spans 248; the 18-size style gives
 * 20-high lines, which the asserted heights rely on.
 */
#include "toolkit/text_box.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"
#include "engine/clip/clip_testing.h"
#include "engine/screen/screen_testing.h"
#include "platform/keys.h"
#include "toolkit/file_view.h"
#include "toolkit/text_testing.h"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<OClip> Picture(int w, int h) {
    auto c = std::make_unique<OClip>();
    cliptest::AddSolidFrames(*c, 1, w, h);
    return c;
}

// Gives n lines of one word each, separated by n - 1 line feeds.
std::string Paragraphs(int n) {
    std::string s = "x";
    for (int i = 1; i < n; ++i) s += "\nx";
    return s;
}

class TextBoxTest : public screentest::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The owner sits at the origin, so cursor positions set on the window equal the box's
        // coordinates.
        owner = std::make_unique<OEngine>(&window, 0, 0, 800, 600);
    }
    // Each call appends a track and then a thumb picture, so the track is second to last; one
    // shared arrow serves as both up and down.
    ATextBox::Params Params(int trackH = 300, int thumbH = 20, bool outside = false) {
        pictures.push_back(Picture(16, trackH));
        pictures.push_back(Picture(16, thumbH));
        ATextBox::Params p;
        p.width = 200;
        p.up = arrow.get();
        p.down = arrow.get();
        p.thumb = pictures.back().get();
        p.track = pictures[pictures.size() - 2].get();
        p.style.size = 18;
        p.style.bits = 0;
        p.arrowsOutside = outside;
        p.renderer = &fake;
        return p;
    }
    std::unique_ptr<ATextBox> Make(std::string_view text, bool pixel, int thumbH = 20) {
        auto box = std::make_unique<ATextBox>(owner.get(), Params(300, thumbH), text);
        // pixelMode is set after construction, so the ScrollTo(0) that follows re-renders in the
        // chosen mode.
        box->pixelMode = pixel;
        box->ScrollTo(0);
        return box;
    }

    texttest::FixedRenderer fake;
    std::unique_ptr<OEngine> owner;
    std::unique_ptr<OClip> arrow = Picture(16, 16);
    std::vector<std::unique_ptr<OClip>> pictures;
};

TEST_F(TextBoxTest, GeometryWithArrowsOutside) {
    ATextBox::Params p = Params(200, 20, true);
    p.x = 10;
    p.y = 20;
    ATextBox box(owner.get(), p, "text");
    // The arrows are outside, so the track starts at 20 + 16 = 36, the thumb starts there too, and
    // the down arrow sits at 36 + 200 = 236.
    EXPECT_EQ(box.height, 232);
    EXPECT_EQ(box.track->y, 36);
    EXPECT_EQ(box.track->x, 10 + 200 - 16 - 1);
    EXPECT_EQ(box.thumb->y, 36);
    EXPECT_EQ(box.down->y, 236);
    EXPECT_EQ(box.text->width, 200 - 16);
    EXPECT_EQ(owner->Clips().size(), 5u);
}

TEST_F(TextBoxTest, DestructorTakesItsClipsOutOfTheOwner) {
    { ATextBox box(owner.get(), Params(), "a"); }
    EXPECT_TRUE(owner->Clips().empty());
    EXPECT_TRUE(owner->Controls().empty());
}

// The box keeps pointers to its arrows, thumb, track and background on the owner: pictures whose scripts
// expire must not end them there.
TEST_F(TextBoxTest, PicturesThatExpireStayWithTheBox) {
    ATextBox::Params p = Params();
    auto background = Picture(200, 300);
    p.background = background.get();
    for (OClip* c : {arrow.get(), pictures[0].get(), pictures[1].get(), background.get()})
        cliptest::ExpireEveryFrame(*c);
    auto box = std::make_unique<ATextBox>(owner.get(), p, Paragraphs(40));
    OEngine* slot = nullptr;
    ASSERT_TRUE(owner->Show(&slot));
    // Ticks the owner and the box together, so the expiring scripts run for ten ticks before the
    // parts are checked.
    for (int t = 0; t < 10; ++t) {
        owner->Tick(30);
        box->Tick();
    }
    const std::vector<const OClip*> parts = {box->up,    box->down,       box->thumb,
                                             box->track, box->background, box->text};
    for (const OClip* c : parts) EXPECT_TRUE(screentest::OnScreen(*owner, c));
    EXPECT_EQ(owner->Clips().size(), 6u);
    // The box goes first, since its destructor takes its parts out of the owner.
    box.reset();
    owner.reset();  // while the slot it was shown in still exists
}

TEST_F(TextBoxTest, PixelModeClamps) {
    auto box = Make(Paragraphs(50), true);  // 50 lines of 18 + 2: 1000 high in an area of 300
    ASSERT_EQ(box->text->GetTextHeight(), 1000);
    const int top = 16, bottom = top + box->Travel();
    box->ScrollTo(-5);
    EXPECT_EQ(box->position, 0);
    EXPECT_EQ(box->thumb->y, top);
    box->ScrollTo(5000);
    // The last pixel position is 1000 - 300 = 700, which puts the thumb at the bottom of its
    // 248-pixel travel, 264.
    EXPECT_EQ(box->position, 700);
    EXPECT_EQ(box->thumb->y, bottom);
}

// A text shorter than its area has nothing to scroll: it stays at 0 with the thumb at the top, whatever
// scrolls it.
TEST_F(TextBoxTest, ShortTextStaysAtTheTopWithItsThumb) {
    auto box = Make(Paragraphs(5), true);  // 100 high in an area of 300
    const int top = 16;
    EXPECT_EQ(box->position, 0);
    EXPECT_EQ(box->thumb->y, top);
    ASSERT_FALSE(fake.calls.empty());
    EXPECT_EQ(fake.calls.back().y, 4 * 20);  // the last of five lines, drawn from line 0 at y 0
    box->Tick();
    EXPECT_EQ(box->thumb->y, top);
    // Each page key asks for 0 plus or minus 300, and the clamp to a Last of 0 keeps everything at
    // the top.
    for (const int key : {vk::Next, vk::Prior}) {
        box->OnKeyDown(key);
        EXPECT_EQ(box->position, 0);
        EXPECT_EQ(box->thumb->y, top);
    }
}

TEST_F(TextBoxTest, LineModeCanReachOneWhenAllLinesFit) {
    auto box = Make(Paragraphs(3), false);
    // Line mode's last position is the line count less CountLinesFitting(0), here 3 - 2 = 1.
    EXPECT_EQ(box->text->CountLinesFitting(0), 2);
    box->ScrollTo(5);
    EXPECT_EQ(box->position, 1);
}

TEST_F(TextBoxTest, PagingKeys) {
    auto pixel = Make(Paragraphs(50), true);
    pixel->OnKeyDown(vk::Next);
    // A pixel page is the 300-high area; in line mode Prior subtracts the lines fitting from the
    // current position, not a page counted upward.
    EXPECT_EQ(pixel->position, 300);
    pixel->OnKeyDown(vk::Prior);
    EXPECT_EQ(pixel->position, 0);

    auto line = Make(Paragraphs(50), false);
    const int page = line->text->CountLinesFitting(0);
    line->OnKeyDown(vk::Next);
    EXPECT_EQ(line->position, page);
    line->OnKeyDown(vk::Prior);
    EXPECT_EQ(line->position, page - line->text->CountLinesFitting(page));
}

TEST_F(TextBoxTest, TrackClickBand) {
    auto box = Make(Paragraphs(50), true);
    const int tx = static_cast<int>(box->thumb->x);
    struct Case {
        int dx, y, start, expected;  // dx from the thumb's left edge; the thumb is 16 wide
    };
    // The thumb's left edge is 183 and the band reaches 36 right of it; track rows run from 16 to
    // 283, and at 700 the thumb sits at 264.
    const Case cases[] = {
        {16 + 20, 200, 0, 300},  // 20 right of the thumb, below it: a page down
        {16 + 21, 200, 0, 0},    // 21 right: outside the band
        {0, 200, 0, 300},        //
        {-1, 200, 0, 0},         //
        {5, 20, 700, 400},       // above the thumb: a page up
        {5, 284, 0, 0},          // on the down arrow's row: not the track
    };
    for (const Case& c : cases) {
        box->ScrollTo(c.start);
        headless::SetCursor(tx + c.dx, c.y);
        box->OnLButtonDown(nullptr);
        EXPECT_EQ(box->position, c.expected) << c.dx << "," << c.y;
    }
}

TEST_F(TextBoxTest, DragFollowsTheCursorAndReleaseKeepsThePlace) {
    auto box = Make(Paragraphs(50), true);
    box->OnLButtonDown(box->thumb);
    ASSERT_TRUE(box->dragging);
    const int top = 16, travel = box->Travel();
    // x 190 lies in the drag band of 83 to 215: the thumb's x of 183 less half the width, up to
    // two thumb widths right.
    headless::SetCursor(190, top + travel / 2);
    box->Tick();
    EXPECT_EQ(box->thumb->y, top + travel / 2);
    // Half the travel, 124 of 248, maps to 350 of 700.
    EXPECT_EQ(box->position, static_cast<int>(700.0 * (travel / 2) / travel));
    headless::SetCursor(190, 5000);
    box->Tick();
    EXPECT_EQ(box->position, 700);
    // x 500 is past 215, so the thumb and position stay where they were.
    headless::SetCursor(500, top);  // outside the band: the thumb stays
    box->Tick();
    EXPECT_EQ(box->position, 700);
    box->OnLButtonUp(nullptr);
    EXPECT_FALSE(box->dragging);
    EXPECT_EQ(box->position, 700);
}

TEST_F(TextBoxTest, LineModeReleaseIsClamped) {
    auto box = Make(Paragraphs(50), false);
    const int maxPosition = 50 - box->text->CountLinesFitting(0);
    box->OnLButtonDown(box->thumb);
    headless::SetCursor(190, 5000);
    // Each tick recomputes from the lines fitting at the current position; the release then clamps
    // to the line count less CountLinesFitting(0).
    box->Tick();
    box->Tick();
    box->OnLButtonUp(nullptr);
    EXPECT_EQ(box->position, maxPosition);
}

TEST_F(TextBoxTest, ThumbWithoutTravelLeavesThePosition) {
    auto box = Make(Paragraphs(50), true, 268);  // 300 - 2 * 16 - 268 = 0
    ASSERT_EQ(box->Travel(), 0);
    box->ScrollTo(100);
    // With zero travel neither the drag tick nor the release converts the thumb, so 100 survives.
    box->OnLButtonDown(box->thumb);
    headless::SetCursor(190, 200);
    box->Tick();
    box->OnLButtonUp(nullptr);
    EXPECT_EQ(box->position, 100);
}

TEST_F(TextBoxTest, AutoScrollFromKeysAndArrows) {
    auto box = Make(Paragraphs(50), true);
    // Each tick moves a step of 5, so two ticks reach 10; releasing any key, even one that never
    // started it, stops the scroll.
    box->OnKeyDown(vk::Down);
    box->Tick();
    box->Tick();
    EXPECT_EQ(box->position, 10);
    box->OnKeyUp('A');
    box->Tick();
    EXPECT_EQ(box->position, 10);
    box->OnLButtonDown(box->up);
    box->Tick();
    EXPECT_EQ(box->position, 5);
    box->OnLButtonUp(nullptr);
    box->Tick();
    EXPECT_EQ(box->position, 5);
    box->OnLButtonDown(box->down);
    box->Tick();
    EXPECT_EQ(box->position, 10);
}

TEST_F(TextBoxTest, BoxNarrowerThanItsTrackStillLaysOut) {
    ATextBox::Params p = Params();
    p.width = 10;
    p.marginLeft = 5;
    // Width 10 less the 16-wide track and the 5 margin gives -11, raised to a one-pixel area;
    // every line must still hold a word.
    ATextBox box(owner.get(), p, "some words that never fit anywhere");
    EXPECT_EQ(box.text->width, 1);
    for (const auto& line : box.text->Lines()) EXPECT_FALSE(line->words.empty());
}

TEST_F(TextBoxTest, HelpSizedTextShowsItsLastLineAtTheEnd) {
    const std::string help = texttest::HelpLikeText(40000);
    auto box = Make(help, true);
    EXPECT_GT(box->text->Lines().size(), 500u);
    // A far position clamps to Last, and the last draw must be the final word, fully inside the
    // area.
    box->ScrollTo(1 << 30);
    ASSERT_FALSE(fake.calls.empty());
    const auto& last = fake.calls.back();
    EXPECT_EQ(last.text, "THE_END");
    EXPECT_GE(last.y, 0);
    EXPECT_LT(last.y + 18, box->text->height + 1);
}

// ---- file view
// ----------------------------------------------------------------------------------------------

class FileViewTest : public TextBoxTest {
  protected:
    void SetUp() override {
        TextBoxTest::SetUp();
        // A per-process directory keeps parallel runs apart; TearDown removes it with everything
        // in it.
        dir = fs::temp_directory_path() / ("gh_toolkit_view_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Collects each line's word texts, skipping empty ones.
    std::vector<std::vector<std::string>> Words(const AFileView& v) {
        std::vector<std::vector<std::string>> out;
        for (const auto& l : v.text->Lines()) {
            out.emplace_back();
            for (const auto& w : l->words)
                if (!w->text.empty()) out.back().push_back(w->text);
        }
        return out;
    }
    fs::path dir;
};

using Lines = std::vector<std::vector<std::string>>;

TEST_F(FileViewTest, PlainFileBreaksOnBackslashN) {
    const std::string path = (dir / "plain.txt").string();
    // The file holds a literal backslash-n, which breaks a line as <br> does, while the real line
    // feed does not, so three and four share a line.
    std::ofstream(path) << "one \\n two <br> three\nfour";
    AFileView view(owner.get(), Params(), path, std::nullopt);
    EXPECT_EQ(Words(view), (Lines{{"one"}, {"two"}, {"three", "four"}}));
    EXPECT_EQ(view.FileName(), path);
    EXPECT_EQ(view.text->Lines()[0]->mode, kAlignJustify);
}

TEST_F(FileViewTest, MissingOrEmptyPlainNames) {
    // Both an empty name and a missing file show a fixed message, which FileName then returns
    // instead of the path.
    for (const std::string& name : {std::string(), (dir / "missing.txt").string()}) {
        AFileView view(owner.get(), Params(), name, std::nullopt);
        EXPECT_EQ(Words(view), (Lines{{"Invalid", "file", "name"}})) << name;
        EXPECT_EQ(view.FileName(), "Invalid file name");
    }
}

TEST_F(FileViewTest, EncipheredFileIgnoresLineFeedsAndRefusesAWrongKey) {
    const std::string path = (dir / "help.dat").string();
    // Enciphered, the line feed joins one and two while <br> still breaks; a wrong key or a
    // missing file shows a shorter failure text than a bad plain name.
    ASSERT_TRUE(SaveEncryptedFile(path, "one\ntwo<br>three", kHelpTextKey));
    AFileView view(owner.get(), Params(), path, kHelpTextKey);
    EXPECT_EQ(Words(view), (Lines{{"one", "two"}, {"three"}}));
    AFileView wrong(owner.get(), Params(), path, kStateDocumentKey);
    EXPECT_EQ(Words(wrong), (Lines{{"Invalid", "file"}}));
    AFileView missing(owner.get(), Params(), (dir / "none.dat").string(), kHelpTextKey);
    EXPECT_EQ(Words(missing), (Lines{{"Invalid", "file"}}));
}

// A help text with no bound on size is refused whole: past the file budget before it is read, past the
// layout budget once laid out; both loaders show the short failure text rather than part of it.
TEST_F(FileViewTest, TextsPastTheBudgetShowInvalidFile) {
    std::string words;  // ordinary words, five bytes each
    while (words.size() <= AFileView::kMaxTextBytes) words += "word ";
    std::string dense;  // within the file budget, but two bytes a word
    while (dense.size() + 2 <= AFileView::kMaxTextBytes / 2) dense += "a ";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"a file past the budget", words},
        {"a file past the budget in one word", std::string(AFileView::kMaxTextBytes + 1, 'w')},
        {"a layout past the budget", dense},
    };
    for (const Case& c : cases) {
        // Each case is written both enciphered and plain, and both loaders must show the same
        // failure text.
        const std::string enciphered = (dir / "help.dat").string(), plain = (dir / "help.txt").string();
        ASSERT_TRUE(SaveEncryptedFile(enciphered, c.text, kHelpTextKey));
        std::ofstream(plain, std::ios::binary) << c.text;
        AFileView a(owner.get(), Params(), enciphered, kHelpTextKey);
        EXPECT_EQ(Words(a), (Lines{{"Invalid", "file"}})) << c.what;
        AFileView b(owner.get(), Params(), plain, std::nullopt);
        EXPECT_EQ(Words(b), (Lines{{"Invalid", "file"}})) << c.what;
        // Unlike a missing name, a refused text still reports its own path.
        EXPECT_EQ(b.FileName(), plain);
    }
}

}  // namespace
