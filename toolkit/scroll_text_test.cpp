/*
 * Checks the rich-text layout and drawing against a fake renderer with fixed metrics that records
 * its draw calls, so widths, gaps and positions can be compared as exact numbers. ScrollTextTest
 * builds texts on that renderer and reads back each line's word texts; PictureFileTest adds a
 * per-process folder of JPEG and clip files for picture registration. The groups cover tokenising
 * and tags, line breaking and justification, pictures and their memory budget, termination and the
 * layout budget, and where Render and DrawWord put each word. A last test lays one text out twice
 * with the system renderer and compares the results.
 */
#include "toolkit/scroll_text.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "engine/clip/clip_testing.h"
#include "engine/clip/clip_writer.h"
#include "engine/graphics/jpeg.h"
#include "toolkit/data_path.h"
#include "toolkit/loaded_pictures.h"
#include "toolkit/text_testing.h"

namespace {

namespace fs = std::filesystem;

// Black on white with no style bits, so only the size changes the fake's metrics.
TTextStyle Plain(int size = 10) {
    TTextStyle s;
    s.size = size;
    s.bits = 0;
    s.color = 0x000000;
    s.background = 0xFFFFFF;
    return s;
}

class ScrollTextTest : public ::testing::Test {
  protected:
    // Shadow off, so each word makes one draw call; the constructor copies the style it points to.
    std::unique_ptr<AScrollText> Make(int w, int h = 200, const TTextStyle& style = Plain()) {
        return std::make_unique<AScrollText>(&style, 0, 0, w, h, std::string_view(), kAlignJustify, false,
                                             0x808080, &fake);
    }
    // The word texts of each line, picture names included.
    static std::vector<std::vector<std::string>> Words(const AScrollText& t) {
        std::vector<std::vector<std::string>> out;
        for (const auto& line : t.Lines()) {
            out.emplace_back();
            for (const auto& w : line->words) out.back().push_back(w->text);
        }
        return out;
    }
    // As the numbers below use it: 10 pixels per letter by default, a space of fake.space (4), and
    // a height that follows the style's size.
    texttest::FixedRenderer fake;
};

using Lines = std::vector<std::vector<std::string>>;

TEST_F(ScrollTextTest, TokenisingTable) {
    struct Case {
        const char* text;
        Lines expected;
    };
    // A <br><br> pair leaves a paragraph of one space, laid out as an empty word; a tag opening a
    // paragraph leaves an empty first word; an upper-case jpeg tag is not registered and stays a
    // word. The last case is a C string, so it ends at its NUL and "c" never arrives.
    const Case cases[] = {
        {"A\n\nB", {{"A"}, {"B"}}},
        {"A<br><br>B", {{"A"}, {""}, {"B"}}},
        {"a<b>c", {{"a", "c"}}},
        {"a < b", {{"a", "<", "b"}}},
        {"<ADD_JPEG_n_p>", {{"", "<ADD_JPEG_n_p>"}}},
        {" \tx", {{"", "\t", "x"}}},
        {"w<tab>", {{"w\t"}}},
        {"x<BR>y", {{"x"}, {"y"}}},
        {"a\r\nb\0c", {{"a"}, {"b"}}},
    };
    for (const Case& c : cases) {
        auto t = Make(1000);
        t->SetText(c.text, kAlignLeft, false);
        EXPECT_EQ(Words(*t), c.expected) << c.text;
    }
}

TEST_F(ScrollTextTest, NulAndCrBecomeSpaces) {
    auto t = Make(1000);
    // The explicit length keeps the NUL at which a C string would end.
    const std::string text("a\0b\r\nc", 6);
    t->SetText(text, kAlignLeft, false);
    EXPECT_EQ(Words(*t), (Lines{{"a", "b"}, {"c"}}));
}

TEST_F(ScrollTextTest, TabWordIsFiveSpacesWide) {
    auto t = Make(1000);
    t->SetText(" \tx", kAlignLeft, false);
    ASSERT_EQ(t->Lines().size(), 1u);
    // The tab is the second word, after the empty one from the leading space.
    EXPECT_EQ(t->Lines()[0]->words[1]->width, 5 * fake.space);
}

TEST_F(ScrollTextTest, TagsSetStyleBitsInBothStyles) {
    auto t = Make(1000);
    // "<B>" matches in any case; <normal> clears all bits in both styles.
    t->SetText("<B>x <i>y</i> <u>z <normal>n", kAlignLeft, false);
    const auto& w = t->Lines()[0]->words;
    ASSERT_EQ(w.size(), 5u);  // the empty word, x, y, z, n
    EXPECT_EQ(w[1]->style.bits, kTextBold);
    EXPECT_EQ(w[1]->shadowStyle.bits, kTextBold);
    EXPECT_EQ(w[2]->style.bits, kTextBold | kTextItalic);
    EXPECT_EQ(w[3]->style.bits, kTextBold | kTextUnderline);
    EXPECT_EQ(w[4]->style.bits, 0u);
    EXPECT_EQ(w[4]->shadowStyle.bits, 0u);
}

TEST_F(ScrollTextTest, FontSizeTagsAreClampedAndRestored) {
    struct Case {
        const char* tag;
        int expected;
    };
    // The starting size is 10; 0, no digits or a non-number keep it, and values past the bounds
    // clamp to 4 or 128.
    const Case cases[] = {
        {"<font_size_24>", 24}, {"<FONT_SIZE_24>", 24},          {"<font_size_0>", 10},
        {"<font_size_>", 10},   {"<font_size_-5>", 4},           {"<font_size_99999999999999999999>", 128},
        {"<font_size_x>", 10},  {"<font_size_2147483648>", 128},
    };
    for (const Case& c : cases) {
        auto t = Make(1000);
        // Each text starts afresh, and </font_size> returns to the starting size.
        t->SetText(std::string(c.tag) + "x </font_size> y", kAlignLeft, false);
        const auto& w = t->Lines()[0]->words;
        ASSERT_EQ(w.size(), 3u) << c.tag;
        EXPECT_EQ(w[1]->style.size, c.expected) << c.tag;
        EXPECT_EQ(w[1]->shadowStyle.size, c.expected) << c.tag;
        EXPECT_EQ(w[2]->style.size, 10) << c.tag;
    }
}

TEST_F(ScrollTextTest, StyleIsRestoredButShadowStyleAndShadowKeepTheTags) {
    auto t = Make(1000);
    // After the call the text style is plain again, but the shadow style stayed bold and <inverse>
    // left the shadow off.
    t->SetText("<b><sh>bold <inverse>", kAlignLeft, false);
    EXPECT_EQ(t->style.bits, 0u);
    EXPECT_EQ(t->shadowStyle.bits, kTextBold);
    EXPECT_EQ(t->shadowOn, 0);  // <inverse> turns the shadow off
    // <sh> turns the shadow on for "a", the first <inverse> makes "b" white on black and turns it
    // off, the second swaps "c" back.
    t->SetText("<sh>a <inverse> b <inverse> c", kAlignLeft, false);
    const auto& w = t->Lines()[0]->words;
    EXPECT_EQ(w[1]->shadow, 1);
    EXPECT_EQ(w[2]->style.color, 0xFFFFFFu);
    EXPECT_EQ(w[2]->style.background, 0u);
    EXPECT_EQ(w[3]->style.color, 0u);
    EXPECT_EQ(w[3]->shadow, 0);
}

TEST_F(ScrollTextTest, JustifyGapsFollowTheFormulaAndModesZeroAndOneAgree) {
    // Words of 30, spaces of 4, canvas 100: "aaa bbb ccc" fills 102 (with the trailing space).
    auto t = Make(100);
    t->SetText("aaa bbb ccc ddd", kAlignJustify, false);
    ASSERT_EQ(Words(*t), (Lines{{"aaa", "bbb", "ccc"}, {"ddd"}}));
    EXPECT_EQ(t->Lines()[0]->width, 102);
    // (100 - 102) / 2 is -1, so the gap shrinks from 4 to 3.
    EXPECT_EQ(t->Lines()[0]->gap, 4 + (100 - 102) / 2);
    EXPECT_EQ(t->Lines()[1]->gap, 4);  // last line of the paragraph: plain space

    // Left-aligned lines store the same widths and gaps.
    auto left = Make(100);
    left->SetText("aaa bbb ccc ddd", kAlignLeft, false);
    ASSERT_EQ(left->Lines().size(), t->Lines().size());
    for (size_t i = 0; i < t->Lines().size(); ++i) {
        EXPECT_EQ(left->Lines()[i]->gap, t->Lines()[i]->gap);
        EXPECT_EQ(left->Lines()[i]->width, t->Lines()[i]->width);
    }
}

TEST_F(ScrollTextTest, ClipModesKeepOneLine) {
    // Five words of 30 on a 50 canvas still make one line, since clip modes never wrap.
    for (int mode : {kAlignLeftClip, kAlignRightClip}) {
        auto t = Make(50);
        t->SetText("aaa bbb ccc ddd eee", mode, false);
        EXPECT_EQ(t->Lines().size(), 1u);
        EXPECT_EQ(t->Lines()[0]->words.size(), 5u);
        EXPECT_EQ(t->Lines()[0]->mode, mode);
    }
}

// A line that does not wrap is cut at the canvas edge after its last whole character; wrapped text keeps
// its words whole.
TEST_F(ScrollTextTest, ClipModesDrawOnlyWholeCharactersAtTheEdge) {
    TTextStyle bold = Plain();
    bold.bits = kTextBold;
    struct Case {
        const char* text;
        int mode;
        bool bold;
        std::vector<std::pair<std::string, int>> drawn;  // text, x
    };
    // Canvas 55 at 10 per letter: five letters fit. After "ab" at 0 and its gap of 4, "cdefgh"
    // starts at 24 and keeps three; a word starting past the edge is not drawn. Bold letters
    // measure wider in the fake, so four fit, and a justified over-wide word is drawn whole.
    const std::vector<Case> cases = {
        {"abcdefgh", kAlignLeftClip, false, {{"abcde", 0}}},
        {"abcde", kAlignLeftClip, false, {{"abcde", 0}}},
        {"ab cdefgh", kAlignLeftClip, false, {{"ab", 0}, {"cde", 24}}},
        {"abcdefghijk xyz", kAlignLeftClip, false, {{"abcde", 0}}},
        {"abcdefgh", kAlignLeftClip, true, {{"abcd", 0}}},
        {"abcdefgh", kAlignJustify, false, {{"abcdefgh", 0}}},
    };
    for (const auto& c : cases) {
        auto t = Make(55, 40, c.bold ? bold : Plain());
        t->SetText(c.text, c.mode, false);
        // Cleared so only Render's calls are compared.
        fake.calls.clear();
        t->Render(0, false);
        std::vector<std::pair<std::string, int>> drawn;
        for (const auto& call : fake.calls)
            if (!call.text.empty()) drawn.emplace_back(call.text, call.x);
        EXPECT_EQ(drawn, c.drawn) << c.text << " mode " << c.mode;
    }
}

TEST_F(ScrollTextTest, ModeTagsChangeTheRestOfTheCall) {
    auto t = Make(1000);
    // A tag sets the mode of the line it sits on, and the mode stays for the call's later
    // paragraphs.
    t->SetText("a <center> b\nc <right_clip>\nd", kAlignLeft, false);
    ASSERT_EQ(t->Lines().size(), 3u);
    EXPECT_EQ(t->Lines()[0]->mode, kAlignCenter);
    EXPECT_EQ(t->Lines()[1]->mode, kAlignRightClip);
    EXPECT_EQ(t->Lines()[2]->mode, kAlignRightClip);
}

TEST_F(ScrollTextTest, OverWideWordGoesAloneAfterThePreviousLine) {
    auto t = Make(100);
    // "aa" goes out as its own line, the 150-wide word stands alone at its own width with no
    // space, and "cc" starts the next line.
    t->SetText("aa bbbbbbbbbbbbbbb cc", kAlignLeft, false);
    ASSERT_EQ(Words(*t), (Lines{{"aa"}, {"bbbbbbbbbbbbbbb"}, {"cc"}}));
    EXPECT_EQ(t->Lines()[1]->width, 150);
}

TEST_F(ScrollTextTest, PutBackWordRaisesTheLineItLeaves) {
    auto t = Make(100);
    // "bbbbb" at size 20 does not fit after "aaaaaaa" and moves on, but its height stays with the
    // first line.
    t->SetText("aaaaaaa <font_size_20> bbbbb", kAlignLeft, false);
    ASSERT_EQ(Words(*t), (Lines{{"aaaaaaa"}, {"bbbbb"}}));
    EXPECT_EQ(t->Lines()[0]->height, 20);
}

TEST_F(ScrollTextTest, AppendAndEmptyTexts) {
    auto t = Make(100);
    t->SetText("one", kAlignLeft, false);
    t->SetText("two", kAlignLeft, true);
    EXPECT_EQ(Words(*t), (Lines{{"one"}, {"two"}}));
    // An empty appended text keeps the lines; a replacing single space clears them and lays
    // nothing out.
    t->SetText("", kAlignLeft, true);
    EXPECT_EQ(t->Lines().size(), 2u);
    t->SetText(" ", kAlignLeft, false);
    EXPECT_TRUE(t->Lines().empty());
}

TEST_F(ScrollTextTest, TrailingTagsNeverLeaveAnEmptyLine) {
    // The empty word and "aaaaaaaa" fill to 88 on a canvas of 86: within one space of the edge, so the line
    // ends, and the paragraph then holds only a closing tag.
    auto t = Make(86);
    t->SetText("<i>aaaaaaaa</i>\nlast", kAlignLeft, false);
    EXPECT_EQ(t->Lines().size(), 2u);
    for (const auto& line : t->Lines()) EXPECT_FALSE(line->words.empty());
    EXPECT_EQ(Words(*t).back(), (std::vector<std::string>{"last"}));
}

// ---- pictures
// -----------------------------------------------------------------------------------------------

TEST_F(ScrollTextTest, RegisteredUnknownAndPlaceholderPictures) {
    auto t = Make(1000);
    auto pic = cliptest::Solid(20, 30, 0x00FF00);
    t->AddPicture("p", pic.get());
    t->dataFolder = fs::temp_directory_path() / "gh_toolkit_no_such_folder";
    // In order: a registered picture, an unknown name laid out as text, a jpeg tag under a missing
    // folder that registers the 10 by 10 red placeholder, and that placeholder used as a centred
    // picture; the jpeg tag makes no word.
    t->SetText("x <pic_up_p> <pic_down_nothing> <add_jpeg_miss_gone.jpg> <pic_center_miss>", kAlignLeft,
               false);
    const auto& w = t->Lines()[0]->words;
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[1]->kind, AScrollWord::kPicture);
    EXPECT_EQ(w[1]->text, "p");
    EXPECT_EQ(w[1]->width, 20);
    // The 30-high picture raises the line, since "x" already holds it open.
    EXPECT_EQ(t->Lines()[0]->height, 30);
    EXPECT_EQ(w[2]->kind, AScrollWord::kText);
    EXPECT_EQ(w[2]->text, "NO_SUCH_PICTURE");
    EXPECT_EQ(w[3]->kind, AScrollWord::kPicture);
    const OBitmap* miss = t->Pictures().at("miss");
    EXPECT_EQ(miss->Width(), 10);
    EXPECT_EQ(miss->Height(), 10);
    EXPECT_EQ(miss->PixelAt(5, 5), 0xFF0000u);
    // The last marker on the line, centre, sets its alignment.
    EXPECT_EQ(t->Lines()[0]->pictureAlign, 2);
}

TEST_F(ScrollTextTest, FirstRegistrationWinsAcrossCalls) {
    auto t = Make(1000);
    auto first = cliptest::Solid(7, 7, 0);
    auto second = cliptest::Solid(9, 9, 0);
    t->AddPicture("p", first.get());
    t->AddPicture("p", second.get());
    // The jpeg tag is ignored since "p" is taken; the appended line uses the first picture.
    t->SetText("<add_jpeg_p_x.jpg>", kAlignLeft, false);
    t->SetText("a <pic_up_p>", kAlignLeft, true);
    EXPECT_EQ(t->Pictures().at("p"), first.get());
    EXPECT_EQ(t->Lines().back()->words.back()->width, 7);
}

TEST_F(ScrollTextTest, PictureOpeningALineIndentsTheRestOfItsParagraph) {
    auto t = Make(100);
    auto pic = cliptest::Solid(40, 30, 0);
    t->AddPicture("p", pic.get());
    t->SetText("aaaaaaa <pic_up_p> bbb ccc ddd eee", kAlignLeft, false);
    ASSERT_GE(t->Lines().size(), 3u);
    EXPECT_EQ(Words(*t)[0], (std::vector<std::string>{"aaaaaaa"}));  // the picture did not fit: put back
    EXPECT_EQ(t->Lines()[1]->words[0]->text, "p");
    EXPECT_EQ(t->Lines()[1]->indent, 0);
    EXPECT_EQ(t->Lines()[1]->height, 10);  // the opening picture hangs down, it does not raise its line
    // Every later line of the paragraph starts right of the 40-wide picture plus 5.
    for (size_t i = 2; i < t->Lines().size(); ++i) EXPECT_EQ(t->Lines()[i]->indent, 45);
}

class PictureFileTest : public ScrollTextTest {
  protected:
    void SetUp() override {
        // The folder name carries the process id, so concurrent test processes use separate
        // folders.
        root = fs::temp_directory_path() / ("gh_toolkit_pics_" + std::to_string(::getpid()));
        fs::create_directories(root / "data" / "inside");
        // One JPEG under the data folder and one outside it.
        WriteJpeg(root / "data" / "inside" / "pic.jpg", 12, 8);
        WriteJpeg(root / "outside.jpg", 7, 7);
        // A clip of two frames; the first, 6 by 4, is the one shared.
        clipfile::ClipWriter frames;
        frames.AddSolid(6, 4, 0x123456);
        frames.AddSolid(3, 3, 0x654321);
        ASSERT_TRUE(frames.WriteFile((root / "data" / "frames.clp").string()));
        // A clip without frames of its own whose one animation holds a 5 by 9 frame.
        clipfile::ClipWriter anims;
        clipfile::ClipFrame f;
        f.bitmap = anims.AddSolid(5, 9, 0x00FF00);
        anims.AddAnimation();
        anims.AddFrame(0, f);
        ASSERT_TRUE(anims.WriteFile((root / "data" / "anims.clp").string()));
    }
    void TearDown() override { fs::remove_all(root); }
    static void WriteJpeg(const fs::path& path, int w, int h) {
        std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3, 0x80), out;
        ASSERT_TRUE(EncodeJpeg(rgb.data(), w, h, 3, 90, out));
        FILE* f = std::fopen(path.string().c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(out.data(), 1, out.size(), f);
        std::fclose(f);
    }
    fs::path root;
};

TEST_F(PictureFileTest, PicturesLoadOnlyFromInsideTheDataFolder) {
    struct Case {
        std::string tag;
        int width;  // 10: the placeholder
    };
    const std::string outside = (root / "outside.jpg").string();
    // Backslashes, "./" and doubled separators resolve inside the folder; "..", absolute paths and
    // an empty path give the placeholder, as does a JPEG read as a clip. Both clip files give
    // their first frame's width.
    const Case cases[] = {
        {"<add_jpeg_a_inside/pic.jpg>", 12},
        {"<add_jpeg_b_inside\\pic.jpg>", 12},
        {"<add_jpeg_c_./inside//pic.jpg>", 12},
        {"<add_jpeg_d_../outside.jpg>", 10},
        {"<add_jpeg_e_inside/../../outside.jpg>", 10},
        {"<add_jpeg_f_" + outside + ">", 10},
        {"<add_jpeg_g_..\\outside.jpg>", 10},
        {"<add_jpeg_h_>", 10},
        {"<add_clip_i_frames.clp>", 6},
        {"<ADD_CLIP_j_anims.clp>", 5},
        {"<add_clip_k_inside/pic.jpg>", 10},
    };
    for (const Case& c : cases) {
        auto t = Make(1000);
        t->dataFolder = root / "data";
        t->SetText(c.tag, kAlignLeft, false);
        // Each tag registers exactly one name, loaded or not.
        ASSERT_EQ(t->Pictures().size(), 1u) << c.tag;
        EXPECT_EQ(t->Pictures().begin()->second->Width(), c.width) << c.tag;
    }
}

// A picture a screen keeps under a file's path is shared, not read again: here the file is not even there.
// Once withdrawn, the name reads the file again.
TEST_F(PictureFileTest, AKeptPictureIsSharedInsteadOfRead) {
    OClip kept;
    auto frame = std::make_unique<OBitmap>();
    ASSERT_TRUE(frame->Create(7, 2, 0x112233));
    kept.AddFrame(std::move(frame));
    KeepLoadedPicture(root / "data" / "kept.clp", &kept);
    auto t = Make(1000);
    t->dataFolder = root / "data";
    // "./kept.clp" resolves to the same path and is shared too; frames.clp is not kept and is read
    // from disk.
    t->SetText("<add_clip_a_kept.clp> <add_clip_b_./kept.clp> <add_clip_c_frames.clp>", kAlignLeft, false);
    // Sharing is checked by the pixel data pointer, not by equal pixels.
    EXPECT_EQ(t->Pictures().at("a")->Data(), kept.frames[0]->Data());
    EXPECT_EQ(t->Pictures().at("b")->Data(), kept.frames[0]->Data());
    EXPECT_EQ(t->Pictures().at("c")->Width(), 6);
    WithdrawLoadedPicture(&kept);
    // Without the kept entry the missing file gives the placeholder.
    t->SetText("<add_clip_d_kept.clp>", kAlignLeft, false);
    EXPECT_EQ(t->Pictures().at("d")->Width(), 10);  // the placeholder: no such file
}

// The pictures of one text share a memory budget: a text naming one big picture many times gets it until
// the budget is spent and placeholders after that, and a new text starts afresh.
TEST_F(PictureFileTest, PicturesOfOneTextShareABudget) {
    WriteJpeg(root / "data" / "big.jpg", 2048, 2048);  // 12 MB of pixels
    std::string text;
    for (int i = 0; i < 40; ++i) text += "<add_jpeg_p" + std::to_string(i) + "_big.jpg> ";
    auto t = Make(1000);
    t->dataFolder = root / "data";
    t->SetText(text, kAlignLeft, false);
    ASSERT_EQ(t->Pictures().size(), 40u);
    int big = 0;
    for (const auto& [name, picture] : t->Pictures()) {
        EXPECT_TRUE(picture->Width() == 2048 || picture->Width() == 10) << name;
        big += picture->Width() == 2048;
    }
    // Each picture is charged its stride times 2049 rows, the section's height plus one, so the
    // count of full pictures is the budget divided by that.
    const int64_t each = int64_t{DibSection::StrideFor(2048)} * 2049;
    EXPECT_EQ(big, AScrollText::kMaxPictureBytes / each);
    // The budget is spent in tag order, and after the first refusal the rest are placeholders.
    EXPECT_EQ(t->Pictures().at("p0")->Width(), 2048);
    EXPECT_EQ(t->Pictures().at("p39")->Width(), 10);
    // ClearPictures resets the budget for the next text.
    t->ClearPictures();
    t->SetText("<add_jpeg_again_big.jpg>", kAlignLeft, false);
    EXPECT_EQ(t->Pictures().at("again")->Width(), 2048);
}

TEST(DataPath, RefusesEscapes) {
    // Backslashes become separators, and an empty folder leaves the path relative.
    EXPECT_EQ(ResolveDataPath("d", "a\\b.jpg"), fs::path("d/a/b.jpg"));
    EXPECT_EQ(ResolveDataPath("", "x.jpg"), fs::path("x.jpg"));
    // Empty, rooted, drive-letter and upward paths, those resolving to the folder itself, and an
    // over-long one are refused.
    for (const char* bad : {"", "/etc/passwd", "\\x", "C:\\x", "..", "a/../../b", "a/..", "./", "c:x"})
        EXPECT_FALSE(ResolveDataPath("d", bad).has_value()) << bad;
    EXPECT_FALSE(ResolveDataPath("d", std::string(300, 'a')).has_value());
}

TEST_F(ScrollTextTest, PictureTagsWithoutNameOrPathDoNothingHarmful) {
    auto t = Make(1000);
    // "<add_jpeg_>" and "<add_jpeg_noseparator>" have no '_' after the prefix and the cut-off tag
    // has nothing after it, so none registers; "<add_clip__>" registers a placeholder under the
    // empty name.
    t->SetText("<add_jpeg_> <add_jpeg_noseparator> <add_clip__> <add_jpeg_", kAlignLeft, false);
    EXPECT_EQ(t->Pictures().size(), 1u);  // only "<add_clip__>" names something: the empty name
}

// ---- termination ------------------------------------------------------------------------------------------

// Runs the layout on its own thread and gives up the whole test program if it does not end.
void LayOutWithin(AScrollText& t, const std::string& text, int mode) {
    // A layout that never ends is abandoned through _Exit, since leaving the future's scope would
    // block on the running task.
    auto done = std::async(std::launch::async, [&] { t.SetText(text, mode, false); });
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "layout did not end: " << text;
        std::_Exit(1);
    }
}

TEST_F(ScrollTextTest, LayoutEndsAndEveryLineHoldsAWord) {
    auto wide = cliptest::Solid(100, 20, 0);
    auto almost = cliptest::Solid(96, 20, 0);
    auto big = cliptest::Solid(300, 20, 0);
    // Pictures as wide as a 100 canvas, just narrower and three times wider, among words that fit,
    // wrap or overrun, tag-only paragraphs and clip modes.
    const std::string texts[] = {
        "aaa bbb ccc",
        "aaaaaaaaaa <pic_up_almost> bbbbbb ccccccc dddddddd",
        "aaaaaaa <pic_up_wide> bbb <pic_up_wide> c",
        "aaaaaaa <pic_up_big> bbb",
        "x <pic_up_almost> <pic_up_almost> <pic_up_almost> yyyy zzzz",
        "<b></b>\n<i>\n\n<br><br>",
        "<left_clip> aaaaaaa <pic_up_wide> bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        "<right_clip> aaaaaaa <pic_up_big> b",
    };
    // 0 and -20 both give an empty canvas, since the constructor clamps negatives; 1 and 5 are
    // narrower than any word.
    for (int width : {100, 0, -20, 1, 5}) {
        for (int mode = 0; mode <= 5; ++mode) {
            for (const std::string& text : texts) {
                auto t = Make(width);
                t->AddPicture("wide", wide.get());
                t->AddPicture("almost", almost.get());
                t->AddPicture("big", big.get());
                LayOutWithin(*t, text, mode);
                for (const auto& line : t->Lines())
                    EXPECT_FALSE(line->words.empty()) << text << " width " << width << " mode " << mode;
                // Drawing must also cope with every layout, by line and by pixel offset.
                t->Render(0, false);
                t->Render(7, true);
            }
        }
    }
}

// What the lines hold is bounded: the layout stops at the word that would pass the budget, keeps the lines
// before it (each holding a word), and the next text starts afresh.
TEST_F(ScrollTextTest, LayoutStopsAtItsMemoryBudget) {
    const size_t budget = static_cast<size_t>(AScrollText::kMaxLayoutBytes);
    std::string shortWords;
    while (shortWords.size() < budget / 40) shortWords += "ab cd ef gh\n";
    struct Case {
        const char* what;
        std::string text;
        int mode;
        bool anyLines;
    };
    // A word whose text alone passes the budget leaves no line; the clip line keeps "a" and loses
    // the huge word; the centred text keeps "x" and the half-budget word on their own lines before
    // the full-budget word is refused.
    const Case cases[] = {
        {"many short words", shortWords, kAlignJustify, true},
        {"one word past the budget", std::string(budget + 1, 'w'), kAlignLeft, false},
        {"a line that does not wrap", "a " + std::string(budget, 'w'), kAlignLeftClip, true},
        {"words wider than the canvas", "x " + std::string(budget / 2, 'w') + " " + std::string(budget, 'v'),
         kAlignCenter, true},
    };
    for (const Case& c : cases) {
        auto t = Make(300);
        t->SetText(c.text, c.mode, false);
        EXPECT_TRUE(t->LayoutCut()) << c.what;
        EXPECT_LE(t->LayoutBytes(), AScrollText::kMaxLayoutBytes) << c.what;
        EXPECT_EQ(!t->Lines().empty(), c.anyLines) << c.what;
        for (const auto& line : t->Lines()) EXPECT_FALSE(line->words.empty()) << c.what;
        t->Render(0, false);
        // A replacing call resets the cut flag and the budget.
        t->SetText("after that", kAlignJustify, false);
        EXPECT_FALSE(t->LayoutCut()) << c.what;
        EXPECT_EQ(Words(*t), (Lines{{"after", "that"}})) << c.what;
    }
    // Appending counts what the earlier calls left.
    auto t = Make(300);
    // Half the words fit within the budget and hold more than a quarter of it.
    t->SetText(shortWords.substr(0, shortWords.size() / 2), kAlignJustify, false);
    EXPECT_FALSE(t->LayoutCut());
    const int64_t half = t->LayoutBytes();
    EXPECT_GT(half, AScrollText::kMaxLayoutBytes / 4);
    // Appended, the whole text meets a budget already part spent and is cut.
    t->SetText(shortWords, kAlignJustify, true);
    EXPECT_TRUE(t->LayoutCut());
    EXPECT_LE(t->LayoutBytes(), AScrollText::kMaxLayoutBytes);
}

TEST_F(ScrollTextTest, ClipModeGapIsNeverNegative) {
    auto t = Make(50);
    auto pic = cliptest::Solid(40, 10, 0);
    t->AddPicture("p", pic.get());
    // In left clip mode all words stay on one line, wider than the 50 canvas, so the unclamped
    // share would be negative.
    t->SetText("aaaaaaaaa <pic_up_p> b", kAlignLeftClip, false);
    for (const auto& line : t->Lines()) EXPECT_GE(line->gap, fake.space);
}

// ---- drawing
// ------------------------------------------------------------------------------------------------

TEST_F(ScrollTextTest, HorizontalStartTable) {
    fake.advance = 8;  // a 12-letter word and its space make a line 100 wide
    struct Case {
        int mode;
        const char* text;
        int x;
    };
    // Centred: (300 - 100) / 2 = 100; right: 300 - 100 = 200. The right-clip line of 50 letters,
    // 404 wide with its space, is held at 0, while the centred one is over-wide, a 400-wide line
    // of its own at (300 - 400) / 2 = -50.
    const Case cases[] = {
        {kAlignCenter, "abcdefghijkl", 100},
        {kAlignRight, "abcdefghijkl", 200},
        {kAlignLeft, "abcdefghijkl", 0},
        {kAlignRightClip, "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwx", 0},
        {kAlignCenter, "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwx", -50},
    };
    for (const Case& c : cases) {
        auto t = Make(300);
        t->SetText(c.text, c.mode, false);
        fake.calls.clear();
        t->Render(0, false);
        ASSERT_EQ(fake.calls.size(), 1u) << c.text;
        EXPECT_EQ(fake.calls[0].x, c.x) << c.mode;
    }
}

TEST_F(ScrollTextTest, FirstLineByIndexOrPixelOffset) {
    auto t = Make(300, 100, Plain(20));
    t->SetText("a\nb\nc", kAlignLeft, false);
    struct Case {
        int position;
        bool pixel;
        std::string firstText;
        int firstY;
    };
    const Case cases[] = {
        {0, false, "a", 0}, {1, false, "b", 0},  {0, true, "a", 0},   {5, true, "a", -5},
        {-9, true, "a", 0}, {23, true, "b", -1}, {-3, false, "a", 0},
    };
    for (const Case& c : cases) {
        fake.calls.clear();
        t->Render(c.position, c.pixel);
        ASSERT_FALSE(fake.calls.empty()) << c.position;
        EXPECT_EQ(fake.calls[0].text, c.firstText) << c.position << c.pixel;
        EXPECT_EQ(fake.calls[0].y, c.firstY) << c.position << c.pixel;
    }
    fake.calls.clear();
    // Index 3 is past the last of three lines: nothing is drawn and the canvas stays cleared to
    // white.
    t->Render(3, false);
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_EQ(t->Canvas()->PixelAt(0, 0), 0xFFFFFFu);
}

TEST_F(ScrollTextTest, NoLinesDrawsNothingInEitherMode) {
    auto t = Make(100);
    t->Render(5, true);
    t->Render(0, false);
    t->Render(-1, true);
    EXPECT_TRUE(fake.calls.empty());
}

TEST_F(ScrollTextTest, TabAndZeroWidthWordsAddNoGap) {
    auto t = Make(300);
    t->SetText("<b></b>a \tb", kAlignLeft, false);
    t->Render(0, false);
    ASSERT_EQ(fake.calls.size(), 3u);  // the empty word, a, b
    EXPECT_EQ(fake.calls[1].x, 0);
    // "a" is 10 wide plus a gap of 4, then the tab adds 5 spaces of 4 and no gap.
    EXPECT_EQ(fake.calls[2].x, 10 + 4 + 5 * 4);
}

TEST_F(ScrollTextTest, ShorterPictureIsAlignedOnItsLine) {
    auto pic = cliptest::Solid(10, 10, 0x00FF00);
    struct Case {
        const char* marker;
        int offset;
    };
    const Case cases[] = {{"<pic_up_p>", 0}, {"<pic_center_p>", 10}, {"<pic_down_p>", 20}};
    for (const Case& c : cases) {
        auto t = Make(300, 100, Plain(30));
        t->AddPicture("p", pic.get());
        t->SetText(std::string("A ") + c.marker, kAlignLeft, false);
        ASSERT_EQ(t->Lines()[0]->pictureShorter, 1);
        t->Render(0, false);
        const int px = 10 + 4 + 1;  // after "A" and its gap
        EXPECT_EQ(t->Canvas()->PixelAt(px, c.offset), 0x00FF00u) << c.marker;
        EXPECT_NE(t->Canvas()->PixelAt(px, c.offset + 10), 0x00FF00u) << c.marker;
    }
}

TEST_F(ScrollTextTest, ShadowIsDrawnFirstThenTheWordComposited) {
    TTextStyle s = Plain(10);
    s.background = 0x0000FF;
    s.color = 0x111111;
    // Shadow on, in gray at the default offset of 1, 1.
    auto t = std::make_unique<AScrollText>(&s, 0, 0, 100, 40, std::string_view(), kAlignLeft, true, 0x808080,
                                           &fake);
    t->SetText("ab", kAlignLeft, false);
    t->style.background = 0xFFFFFF;  // the widget's background now differs from the word's
    fake.calls.clear();
    t->Render(0, false);
    ASSERT_EQ(fake.calls.size(), 2u);
    EXPECT_EQ(fake.calls[0].style.color, 0x808080u);
    EXPECT_EQ(fake.calls[0].x, 1);
    EXPECT_EQ(fake.calls[0].y, 1);
    EXPECT_EQ(fake.calls[0].target, t->Canvas());
    // The word itself goes to the temporary composite, at its origin.
    EXPECT_NE(fake.calls[1].target, t->Canvas());
    EXPECT_EQ(fake.calls[1].x, 0);
    const OBitmap& c = *t->Canvas();
    EXPECT_EQ(c.PixelAt(5, 5), 0x111111u);   // the word's ink on top
    EXPECT_EQ(c.PixelAt(20, 5), 0xFFFFFFu);  // strip right of the word, over the shadow's cell
    EXPECT_EQ(c.PixelAt(5, 10), 0xFFFFFFu);  // strip below
    EXPECT_EQ(c.PixelAt(0, 0), 0xFFFFFFu);   // the word's own background is keyed out
}

TEST_F(ScrollTextTest, CountingLinesAndHeight) {
    auto t = Make(300, 45, Plain(10));
    t->SetText("a\nb\nc\nd\ne\nf", kAlignLeft, false);
    EXPECT_EQ(t->CountLinesFitting(0), 4);
    EXPECT_EQ(t->CountLinesFitting(5), 0);
    EXPECT_EQ(t->CountLinesFitting(-4), 4);
    EXPECT_EQ(t->CountLinesFitting(99), 0);
    auto h = Make(300, 45, Plain(16));
    h->SetText("a\nb\nc", kAlignLeft, false);
    // Three lines of 16 plus a spacing of 2 each: 54.
    EXPECT_EQ(h->GetTextHeight(), 54);
}

// With real font metrics, two separate texts laid out alike must get identical widths, heights,
// gaps, modes and indents.
TEST(ScrollTextFonts, RealFontsLayOutTheSameEveryTime) {
    const std::string text =
        "<justify>Glimmerhold <b>bold</b> <i>italic</i> <font_size_9>small</font_size> words that wrap "
        "across several lines of the canvas, <center> centred, <right> right, and a tab<tab>here.";
    // A null style gives the default style; each run builds a new text.
    auto layout = [&] {
        AScrollText t(nullptr, 0, 0, 220, 300, std::string_view(), kAlignJustify, true, 0xFFFFFF,
                      &SystemTextRenderer());
        t.SetText(text, kAlignJustify, false);
        std::vector<std::vector<int>> out;
        for (const auto& l : t.Lines()) {
            out.push_back({l->width, l->height, l->gap, l->mode, l->indent});
            for (const auto& w : l->words) out.back().push_back(w->width);
        }
        return out;
    };
    const auto first = layout();
    EXPECT_GT(first.size(), 3u);
    EXPECT_EQ(layout(), first);
}

}  // namespace
