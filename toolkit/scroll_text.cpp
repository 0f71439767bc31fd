/*
 * Lays marked-up text out into lines of measured words and pictures, then draws those lines onto
 * the clip's single canvas frame. SetText runs a Layout over a pre-passed copy of the text. Within
 * each paragraph, BuildLine, Step, Fit and Close append AScrollString lines to lines_ and charge
 * their memory to layoutBytes_. Tags change the style, shadowStyle and shadowOn held on the
 * AScrollText itself, and picture tags register bitmaps in pictures_, whose pixels are charged to
 * pictureBytes_. Render walks lines_ from a line index or a pixel offset and hands each word to
 * DrawWord, which measures and draws through renderer_.
 */
#include "toolkit/scroll_text.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "engine/graphics/bitmap.h"
#include "engine/graphics/jpeg.h"
#include "platform/parse_int.h"
#include "toolkit/data_path.h"
#include "toolkit/loaded_pictures.h"
#include "toolkit/palette.h"

namespace {

// Laid out as a text word in place of a picture tag whose name is not registered or maps to null.
constexpr std::string_view kNoSuchPicture = "NO_SUCH_PICTURE";
// A picture that fails to load, or would pass kMaxPictureBytes, is registered as a red square of
// this side, so its tag still lays out as a picture.
constexpr uint32_t kPlaceholderColor = 0xFF0000;
constexpr int kPlaceholderSide = 10;

// Saturates a 64-bit value to int, so widths and offsets summed in int64_t during layout and
// drawing cannot wrap when stored or passed on.
int ClampInt(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Drops up to n leading characters.
void EraseFront(std::string& s, size_t n) {
    s.erase(0, std::min(n, s.size()));
}

// Shares the pixels of a clip's first frame, or for a clip made of animations the first frame of its first.
bool ShareFirstPicture(const OClip& clip, OBitmap& bitmap) {
    // Frames come before animations; a clip with neither, or whose first frame has no pixels,
    // gives false without calling ShareFrom.
    const OBitmap* first = nullptr;
    if (!clip.frames.empty())
        first = clip.frames[0].get();
    else if (!clip.animations.empty() && !clip.animations[0]->frames.empty())
        first = clip.animations[0]->frames[0].get();
    return first && first->HasPixels() && bitmap.ShareFrom(first);
}

// The memory a loaded picture keeps: its section's rows (a clip's first frame keeps the whole section) and
// its mask.
int64_t HeldBytes(const OBitmap& b) {
    const OBitmapData& d = *b.Data();
    // Counts the section's height plus one row, times the stride, and the mask at one byte per
    // pixel; a bitmap with neither counts 0.
    const int64_t rows = d.section ? int64_t{d.section->height} + 1 : 0;
    return rows * b.Stride() + (d.mask ? int64_t{b.Width()} * b.Height() : 0);
}

// What a laid-out word keeps: itself, its owner's pointer and any text too long to sit inside the string.
int64_t HeldBytes(const AScrollWord& w) {
    // An empty string's capacity is the most text it keeps without a heap block; longer text is
    // counted with its terminator.
    const int64_t inside = std::string().capacity();
    const int64_t text = static_cast<int64_t>(w.text.size());
    return int64_t{sizeof(AScrollWord)} + int64_t{sizeof(std::unique_ptr<AScrollWord>)} +
           (text > inside ? text + 1 : 0);
}

bool IsClipMode(int mode) {
    return mode == kAlignLeftClip || mode == kAlignRightClip;
}

// The pre-pass: every tag becomes a word of its own; <br> and <tab> become their characters. NUL and CR
// (deciphered files may hold them) become spaces so that measuring and drawing see the same bytes.
std::string Prepass(std::string_view text) {
    // The appended space and line feed end the last paragraph, so the split in Run always finds a
    // final '\n'.
    std::string in(text);
    in += " \n";
    for (char& c : in)
        if (c == '\0' || c == '\r') c = ' ';
    std::string out;
    out.reserve(in.size() + in.size() / 4);
    // Compares a tag against in at 'at', ignoring ASCII case; false when the tag would run past
    // the end.
    auto lowerIs = [&](size_t at, std::string_view tag) {
        if (at + tag.size() > in.size()) return false;
        for (size_t k = 0; k < tag.size(); ++k) {
            char c = in[at + k];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
            if (c != tag[k]) return false;
        }
        return true;
    };
    size_t j = 0;
    while (j < in.size()) {
        const char c = in[j];
        if (c == '\t') {
            // A tab keeps its own character and gains a following space, so it ends the word it is
            // in: " \tx" gives the words "", "\t" and "x", while "w\t" stays one word.
            out += "\t ";
            ++j;
        } else if (c == '<' && lowerIs(j, "<br>")) {
            // <br> ends the paragraph; the space before it keeps the line feed out of the last
            // word.
            out += " \n";
            j += 4;
        } else if (c == '<' && lowerIs(j, "<tab>")) {
            out += "\t ";
            j += 5;
        } else if (c == '<') {
            // A space before every other '<' and after every '>' makes each tag a word of its own,
            // so "a<b>c" becomes "a <b> c"; a tag opening a paragraph therefore leaves an empty
            // first word.
            out += " <";
            ++j;
            // The character after a '<' is only looked at for '>'.
            if (j < in.size()) {
                out += in[j];
                if (in[j] == '>') out += ' ';
                ++j;
            }
        } else if (c == '>') {
            out += "> ";
            ++j;
        } else {
            out += c;
            ++j;
        }
    }
    return out;
}

// Without markup only the line breaks count; NUL, CR and TAB become spaces.
std::string PlainPrepass(std::string_view text) {
    // Tabs are plain spaces here, so no word is ever "\t" and none is widened to five spaces.
    std::string out(text);
    out += " \n";
    for (char& c : out)
        if (c == '\0' || c == '\r' || c == '\t') c = ' ';
    return out;
}

}  // namespace

// Used for a rich text built with a null style and as every AScrollWord's first style, which Place
// then overwrites.
TTextStyle DefaultScrollTextStyle() {
    TTextStyle s;
    s.SetFace("Arial");
    s.size = 16;
    s.bits = kTextBold;
    s.charset = 1;
    s.color = palette::kDeepGreen;
    s.background = 0xFFFFFF;
    return s;
}

// A word starts in the default style with a white copy as its shadow style; Place replaces both.
AScrollWord::AScrollWord() : style(DefaultScrollTextStyle()), shadowStyle(style) {
    shadowStyle.color = 0xFFFFFF;
}

void AScrollString::SetMetrics(int w, int h, int m, int align, uint8_t shorter, int ind, int g) {
    width = w;
    height = h;
    mode = m;
    pictureAlign = align;
    pictureShorter = shorter;
    indent = ind;
    gap = g;
}

std::string LowerCaseString(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

// ---- layout
// ------------------------------------------------------------------------------------------------

class AScrollText::Layout {
  public:
    // One Layout serves one SetText call: saved_ is the style at its start, put back at the end of
    // Run, and canvas_ is the width lines wrap against; mode_ starts as the call's mode and mode
    // tags change it.
    Layout(AScrollText& t, int mode) : t_(t), mode_(mode), saved_(t.style), canvas_(t.width) {}

    void Run(std::string_view text) {
        // Paragraphs are the stretches between line feeds; empty ones, as in "A\n\nB", make no
        // line, and a spent layout budget stops the loop at once.
        const std::string src = t_.markup ? Prepass(text) : PlainPrepass(text);
        size_t pos = 0;
        while (pos < src.size() && !t_.layoutCut_) {
            size_t lf = src.find('\n', pos);
            if (lf == std::string::npos) lf = src.size();
            const std::string_view para(src.data() + pos, lf - pos);
            pos = lf + 1;
            if (!para.empty()) Paragraph(para);
        }
        // Only style is restored: shadowStyle and shadowOn keep what the tags left, into later
        // calls as well.
        t_.style = saved_;
    }

  private:
    struct Metric {
        int w = 0, h = 0;
    };

    Metric Measure(std::string_view s, const TTextStyle& style) {
        Metric m;
        // A failed measurement counts as zero by zero.
        if (!t_.renderer_->Measure(style, s, m.w, m.h)) m = {};
        return m;
    }
    int Space(const TTextStyle& style) {
        // The space width is cached for the last style, compared byte for byte; any style change
        // measures again.
        if (!spaceValid_ || std::memcmp(&spaceStyle_, &style, sizeof style) != 0) {
            spaceStyle_ = style;
            spaceWidth_ = Measure(" ", style).w;
            spaceValid_ = true;
        }
        return spaceWidth_;
    }
    int HeightOfW(const TTextStyle& style) { return Measure("W", style).h; }

    // A put-back word is taken before the rest of the paragraph.
    bool HasWords() const { return pending_.has_value() || cur_ < para_.size(); }

    std::string TakeWord() {
        if (pending_) {
            std::string w = std::move(*pending_);
            pending_.reset();
            return w;
        }
        // Words end at a space and runs of spaces after a word are skipped, so only a leading
        // space yields an empty word.
        size_t end = para_.find(' ', cur_);
        if (end == std::string_view::npos) end = para_.size();
        std::string w(para_.substr(cur_, end - cur_));
        cur_ = end;
        while (cur_ < para_.size() && para_[cur_] == ' ') ++cur_;
        return w;
    }

    void Paragraph(std::string_view para) {
        // Line height, picture alignment, shorter flag and indent start over with each paragraph:
        // an opening picture's indent lasts only until the next line feed.
        para_ = para;
        cur_ = 0;
        pending_.reset();
        lineHeight_ = 0;
        align_ = 2;
        shorter_ = 0;
        indent_ = 0;
        while (HasWords() && !t_.layoutCut_) BuildLine();
        // The line appended last gets a plain space of the current style as its gap, so a
        // paragraph's final line is not stretched.
        if (!t_.lines_.empty()) t_.lines_.back()->gap = Space(t_.style);
    }

    void BuildLine() {
        line_ = std::make_unique<AScrollString>();
        // A line starts at the paragraph's indent, so lines after an opening picture begin to its
        // right.
        lineWidth_ = indent_;
        count_ = 0;
        opened_ = false;
        closed_ = false;
        // A line takes at least one word whatever the room, so that every line makes progress.
        while (HasWords() && !t_.layoutCut_ &&
               (line_->words.empty() || IsClipMode(mode_) || canvas_ > lineWidth_))
            if (!Step(TakeWord())) break;
        // Step, Fit or OverWide may already have closed the line; closed_ keeps it from being
        // appended twice.
        if (!closed_) Close();
    }

    // False when the word closed the line.
    bool Step(std::string word) {
        // Tags match in lower case, but the word keeps its own case for drawing and for picture
        // names.
        const std::string lower = LowerCaseString(word);
        if (t_.markup && ApplyTag(word, lower)) return true;
        TTextStyle& style = t_.style;
        // A lone tab measures five spaces wide, with the height of a space.
        Metric m = word == "\t" ? Metric{5 * Space(style), Measure(" ", style).h} : Measure(word, style);
        const bool angled = t_.markup && lower.find('<') != std::string::npos;
        // Markers are found anywhere in the word, but the prefix is cut from its front and the
        // last character, the '>', from its end: "<pic_up_p>" names "p".
        const bool up = angled && lower.find("<pic_up_") != std::string::npos;
        const bool down = angled && lower.find("<pic_down_") != std::string::npos;
        const bool center = angled && lower.find("<pic_center_") != std::string::npos;
        if (!up && !down && !center) return Fit(AScrollWord::kText, word, m.w, m.h, word, 0);

        std::string name = word;
        if (up) EraseFront(name, 8);
        if (down) EraseFront(name, 10);
        if (center) EraseFront(name, 12);
        if (!name.empty()) name.pop_back();
        const auto it = t_.pictures_.find(name);
        if (it == t_.pictures_.end() || !it->second) {
            m = Measure(kNoSuchPicture, style);
            return Fit(AScrollWord::kText, std::string(kNoSuchPicture), m.w, m.h, std::string(kNoSuchPicture),
                       0);
        }
        const int w = it->second->Width();
        int h = it->second->Height();
        const int h0 = lineHeight_;
        const bool lineEmpty = line_->words.empty();
        // A picture that fits, is wider than the canvas, or meets an empty line is placed;
        // otherwise it goes back to start the next line. After "aaaaaaa" (74 with its space), a
        // 40-wide picture on a 100 canvas is put back.
        if (!(canvas_ >= lineWidth_ + w || w >= canvas_ || lineEmpty)) {
            pending_ = std::move(word);
            Close();
            return false;
        }
        // A picture lower than the line so far marks the line, so DrawWord aligns its pictures
        // instead of its text.
        if (h < lineHeight_) shorter_ = 1;
        // A picture met while the line is still at width 0 opens it: the rest of the paragraph is
        // indented by its width plus 5 (a 40-wide picture gives 45), this line is stored with
        // indent 0, and the picture keeps the line's height so far, hanging down instead of
        // raising it.
        if (lineWidth_ == 0) {
            opened_ = true;
            indent_ = w >= canvas_ ? 0 : w + 5;
            lineWidth_ = 5;
            h = h0;
        }
        // The last picture marker on a line decides its pictureAlign.
        if (up) align_ = 0;
        if (down) align_ = 1;
        if (center) align_ = 2;
        // A picture wider than the canvas does not raise the line here; OverWide raises its own
        // line by the picture's height.
        if (w >= canvas_) h = h0;
        // Put back as written, so that it is a picture again on the next line.
        return Fit(AScrollWord::kPicture, name, w, h, word, it->second->Height());
    }

    bool Fit(uint8_t kind, const std::string& text, int w, int h, std::string putBack, int pictureHeight) {
        lineHeight_ = std::max(lineHeight_, h);
        ++count_;
        const bool fits = canvas_ >= lineWidth_ + w;
        // Clip modes never wrap; an empty line also takes a word no wider than the canvas when the
        // indent leaves too little room.
        if (IsClipMode(mode_) || fits || (w <= canvas_ && line_->words.empty())) {
            Place(kind, text, w);
            // Each placed word adds a trailing space, so "aaa bbb ccc" at 30 per word and 4 per
            // space is 102 wide.
            lineWidth_ += w + Space(t_.style);
            return true;
        }
        if (w <= canvas_) {
            pending_ = std::move(putBack);
            // A put-back word does not count toward the justification divisor.
            --count_;
            Close();
            return false;
        }
        OverWide(kind, text, w, pictureHeight);
        return false;
    }

    void Place(uint8_t kind, const std::string& text, int w) {
        auto word = std::make_unique<AScrollWord>();
        word->kind = kind;
        word->text = text;
        word->style = t_.style;
        word->shadowStyle = t_.shadowStyle;
        word->shadow = t_.shadowOn;
        word->width = w;
        // A line's own size is charged with its first word.
        const int64_t held = HeldBytes(*word) + (line_->words.empty() ? int64_t{sizeof(AScrollString)} : 0);
        // The check subtracts, so the sum cannot overflow; a word past the budget sets layoutCut_,
        // which ends the loops in Run, Paragraph and BuildLine, and is dropped.
        if (held > kMaxLayoutBytes - t_.layoutBytes_) {
            t_.layoutCut_ = true;
            return;
        }
        t_.layoutBytes_ += held;
        line_->words.push_back(std::move(word));
    }

    int JustifyGap() {
        // The room left is shared over the gaps between words: canvas 100, width 102 and three
        // words give (100 - 102) / 2 = -1, a gap of 3. Every mode stores this gap, so left and
        // justified lines agree.
        int64_t extra = (int64_t{canvas_} - lineWidth_) / std::max(count_ - 1, 1);
        // A clip-mode line closed early may be wider than the canvas: never overlap its words.
        if (IsClipMode(mode_)) extra = std::max<int64_t>(extra, 0);
        // The base is the space of the call's starting style, not the words' current style.
        return ClampInt(Space(saved_) + extra);
    }

    void Append(int width, int gap) {
        // A line opened by a picture is stored without indent, since the picture sits at its
        // start.
        line_->SetMetrics(ClampInt(width), lineHeight_, mode_, align_, shorter_, opened_ ? 0 : indent_, gap);
        // line_ is moved out here and stays null until BuildLine or OverWide makes a new one.
        t_.lines_.push_back(std::move(line_));
    }

    void Close() {
        closed_ = true;
        // Only a paragraph's tail of tags leaves a line without words: it is dropped, never stored (drawing
        // would stop there and lose the rest of the text).
        if (line_->words.empty()) return;
        // A line whose height stayed 0 takes the height of "W" in the starting style.
        if (lineHeight_ == 0) lineHeight_ = HeightOfW(saved_);
        Append(ClampInt(lineWidth_), JustifyGap());
        // The next line starts at the current style's "W" height, so a size change reaches it
        // before any word does.
        lineHeight_ = HeightOfW(t_.style);
    }

    void OverWide(uint8_t kind, const std::string& text, int w, int pictureHeight) {
        // Words already on the line go out as their own line first, so the wide word stands alone;
        // lineHeight_ is not reset and carries what Fit raised.
        if (!line_->words.empty()) {
            Append(ClampInt(lineWidth_), JustifyGap());
            line_ = std::make_unique<AScrollString>();
            opened_ = false;
        }
        closed_ = true;
        Place(kind, text, w);
        if (line_->words.empty()) return;  // past the budget
        if (kind == AScrollWord::kPicture) lineHeight_ = std::max(lineHeight_, pictureHeight);
        if (lineHeight_ == 0) lineHeight_ = HeightOfW(saved_);
        // The lone wide word's line is as wide as the word, with no trailing space: a 400-wide
        // word on a 300 canvas is centred at -50.
        Append(w, Space(saved_));
        lineHeight_ = HeightOfW(t_.style);
    }

    bool ApplyTag(const std::string& word, const std::string& lower) {
        // Every tag starts with '<': the other words, nearly all of a text, skip the comparisons.
        if (lower.empty() || lower[0] != '<') return false;
        TTextStyle& s = t_.style;
        TTextStyle& sh = t_.shadowStyle;
        // Bit tags change the text and the shadow style alike, so a shadow keeps its word's weight
        // and slant.
        auto bitsOn = [&](uint32_t b) { s.bits |= b, sh.bits |= b; };
        auto bitsOff = [&](uint32_t b) { s.bits &= ~b, sh.bits &= ~b; };
        if (lower == "<b>") return bitsOn(kTextBold), true;
        if (lower == "</b>") return bitsOff(kTextBold), true;
        if (lower == "<sh>") return t_.shadowOn = 1, true;
        if (lower == "</sh>") return t_.shadowOn = 0, true;
        if (lower == "<i>") return bitsOn(kTextItalic), true;
        if (lower == "</i>") return bitsOff(kTextItalic), true;
        if (lower == "<u>") return bitsOn(kTextUnderline), true;
        if (lower == "</u>") return bitsOff(kTextUnderline), true;
        if (lower == "<normal>") return s.bits = sh.bits = 0, true;
        if (StartsWith(lower, "<font_size_")) {
            // The digits lie between the 11-character prefix and the final '>'; "<font_size_>" has
            // none.
            const std::string_view digits =
                word.size() > 12 ? std::string_view(word).substr(11, word.size() - 12) : std::string_view();
            const int64_t n = platform::DecimalPrefix(digits, -1'000'000'000, 1'000'000'000);
            // A result of 0, as the tests show for "0", "x" and no digits, keeps the size; others
            // are clamped to kMinFontSize..kMaxFontSize in both styles.
            if (n != 0)
                s.size = sh.size = static_cast<int>(std::clamp<int64_t>(n, kMinFontSize, kMaxFontSize));
            return true;
        }
        // Goes back to the call's starting size, not the size before the last size tag.
        if (lower == "</font_size>") return s.size = sh.size = saved_.size, true;
        if (lower == "<inverse>") {
            // Only the text style swaps colours and the shadow is turned off; a second <inverse>
            // swaps back but leaves the shadow off.
            std::swap(s.color, s.background);
            t_.shadowOn = 0;
            return true;
        }
        static constexpr std::pair<std::string_view, int> kModes[] = {
            {"<left>", kAlignLeft},       {"<right>", kAlignRight},        {"<center>", kAlignCenter},
            {"<justify>", kAlignJustify}, {"<left_clip>", kAlignLeftClip}, {"<right_clip>", kAlignRightClip}};
        // A mode tag holds for the rest of the call, across paragraphs; each line takes the mode
        // in force when it is appended.
        for (const auto& [tag, mode] : kModes)
            if (lower == tag) return mode_ = mode, true;
        // The jpeg tag matches the word in its own case, the clip tag in lower case; either is
        // consumed even when RegisterPicture refuses it.
        if (StartsWith(word, "<add_jpeg_")) return t_.RegisterPicture(word, true), true;
        if (StartsWith(lower, "<add_clip_")) return t_.RegisterPicture(word, false), true;
        return false;
    }

    AScrollText& t_;
    int mode_;
    const TTextStyle saved_;
    const int canvas_;

    std::string_view para_;
    size_t cur_ = 0;
    // A word put back by a line that closed before it, to start the next line.
    std::optional<std::string> pending_;
    int lineHeight_ = 0, align_ = 2, indent_ = 0;
    uint8_t shorter_ = 0;

    std::unique_ptr<AScrollString> line_;
    // 64-bit so sums of widths cannot overflow before ClampInt.
    int64_t lineWidth_ = 0;
    // Words that went through Fit on this line, excluding any put back: the justification divisor.
    int count_ = 0;
    // opened_: a picture opened the line; closed_: the line is already closed or appended.
    bool opened_ = false, closed_ = false;

    bool spaceValid_ = false;
    TTextStyle spaceStyle_;
    int spaceWidth_ = 0;
};

// ---- the clip
// ----------------------------------------------------------------------------------------------

AScrollText::AScrollText(const TTextStyle* s, int px, int py, int w, int h, std::string_view text, int mode,
                         bool shadow, uint32_t shadowColor, ATextRenderer* renderer) {
    // Set first, since SetText and Render below measure through it.
    SetRenderer(renderer);
    stopped = true;
    style = s ? *s : DefaultScrollTextStyle();
    shadowStyle = style;
    shadowStyle.color = shadowColor;
    auto canvas = std::make_unique<OBitmap>();
    // Negative sizes give an empty canvas; keying on the background lets only ink show.
    canvas->Create(std::max(w, 0), std::max(h, 0), style.background);
    canvas->SetColorKey(style.background);
    gTextStyle = style;
    // A borrowed pointer to the frame the clip owns after AddFrame.
    canvas_ = canvas.get();
    AddFrame(std::move(canvas));
    x = px;
    y = py;
    width = std::max(w, 0);
    height = std::max(h, 0);
    shadowOn = shadow ? 1 : 0;
    if (!text.empty()) {
        // Laid out in the given mode and drawn from the first line at once.
        SetText(text, mode, false);
        Render(0, false);
    }
}

AScrollText::~AScrollText() {
    ownedPictures_.clear();
    lines_.clear();
    pictures_.clear();
}

void AScrollText::SetText(std::string_view text, int mode, bool append) {
    // Without append the old lines and their budget go; with append new lines follow them and
    // count against what they hold.
    if (!append) ClearLines();
    layoutCut_ = false;
    // An empty text or a single space lays nothing out, though a replacing call has already
    // cleared the old lines.
    if (text.empty() || text == " ") return;
    Layout(*this, mode).Run(text);
}

void AScrollText::SetStyle(const TTextStyle& s, uint32_t shadowColor) {
    style = s;
    shadowStyle = s;
    shadowStyle.color = shadowColor;
}

void AScrollText::AddPicture(const std::string& name, OBitmap* bitmap) {
    pictures_.emplace(name, bitmap);
}

void AScrollText::ClearCanvas() {
    canvas_->fillColor = style.background;
    canvas_->Fill();
}

void AScrollText::ClearPictures() {
    pictures_.clear();
    ownedPictures_.clear();
    // Resets the picture budget, so the next text can load pictures again.
    pictureBytes_ = 0;
}

void AScrollText::ClearLines() {
    lines_.clear();
    layoutBytes_ = 0;
    layoutCut_ = false;
}

void AScrollText::Clear() {
    ClearCanvas();
    ClearPictures();
    ClearLines();
}

void AScrollText::RegisterPicture(std::string_view word, bool jpeg) {
    // "<add_jpeg_" and "<add_clip_" are both 10 characters; the name runs to the next '_' and the
    // path to the end, less the closing '>'. "<add_clip__>" thus names "" with an empty path.
    std::string_view rest = word.substr(std::min<size_t>(10, word.size()));
    const size_t p = rest.find('_');
    if (p == std::string_view::npos) return;
    const std::string name(rest.substr(0, p));
    // A taken name keeps its picture, as with AddPicture; past kMaxPictures or kMaxPictureName
    // nothing is registered.
    if (pictures_.count(name) || name.size() > kMaxPictureName || pictures_.size() >= kMaxPictures) return;
    std::string_view path = rest.substr(p + 1);
    if (!path.empty()) path.remove_suffix(1);

    auto bitmap = std::make_unique<OBitmap>();
    bool ok = false;
    // Names come from the text: only files inside the data folder are opened. Once a picture found the
    // budget spent, the rest are not even read.
    const auto file = pictureBytes_ < kMaxPictureBytes ? ResolveDataPath(dataFolder, path) : std::nullopt;
    if (file) {
        if (jpeg) {
            ok = LoadJpegFile(*bitmap, file->string());
        } else if (const OClip* kept = FindLoadedPicture(*file)) {
            // A picture a screen already holds is not decoded a second time.
            ok = ShareFirstPicture(*kept, *bitmap);
        } else {
            OClip clip;
            ok = clip.LoadFromFile(file->string().c_str()) && ShareFirstPicture(clip, *bitmap);
        }
    }
    // A picture that would pass the budget is dropped and the budget marked spent, so no later tag
    // of this text reads a file.
    if (ok && bitmap->HasPixels()) {
        const int64_t held = HeldBytes(*bitmap);
        ok = held <= kMaxPictureBytes - pictureBytes_;
        pictureBytes_ = ok ? pictureBytes_ + held : kMaxPictureBytes;
    }
    // Each refused or failed load still registers the placeholder, so the name resolves on later
    // lines.
    if (!ok || !bitmap->HasPixels()) {
        bitmap = std::make_unique<OBitmap>();
        bitmap->Create(kPlaceholderSide, kPlaceholderSide, kPlaceholderColor);
    }
    AddPicture(name, bitmap.get());
    ownedPictures_.push_back(std::move(bitmap));
}

// ---- drawing
// -----------------------------------------------------------------------------------------------

void AScrollText::Render(int position, bool pixelMode) {
    // The key follows the current background, which may have changed since construction.
    canvas_->SetColorKey(style.background);
    ClearCanvas();
    Repaint();
    const int n = static_cast<int>(lines_.size());
    if (n == 0) return;
    int64_t y = 0;
    int first = 0;
    if (pixelMode && position != 0) {
        if (position > 0) {
            int64_t s = 0;
            int i = 0;
            while (s < position && i < n) s += lines_[static_cast<size_t>(i++)]->height + 2;
            --i;
            s -= lines_[static_cast<size_t>(i)]->height + 2;
            y = s - position;
            first = i;
        }
    } else {
        first = std::max(position, 0);
        if (first > n - 1) return;
    }
    for (int i = first; i < n; ++i) {
        const AScrollString& line = *lines_[static_cast<size_t>(i)];
        // Layout never stores a line without words; one would be skipped, never end the drawing.
        if (line.words.empty()) continue;
        int64_t x = 0;
        // Right modes never start left of 0, but centred lines may: a 400-wide line on a 300
        // canvas starts at -50.
        if (line.mode == kAlignRight || line.mode == kAlignRightClip)
            x = std::max(width - line.width, 0);
        else if (line.mode == kAlignCenter)
            x = (int64_t{width} - line.width) / 2;
        x += line.indent;
        for (const auto& wp : line.words) {
            const AScrollWord& word = *wp;
            // A tab advances five spaces of its word's style and, like any zero-width word, adds
            // no gap.
            if (word.kind == AScrollWord::kText && word.text == "\t") {
                int sw = 0, sh = 0;
                renderer_->Measure(word.style, " ", sw, sh);
                x += 5 * sw;
                continue;
            }
            if (x < std::numeric_limits<int>::max() && y > std::numeric_limits<int>::min())
                DrawWord(line, word, ClampInt(x), ClampInt(y));
            x += word.width;
            if (word.width != 0) x += line.gap;
        }
        y += line.height + lineSpacing;
        // Stops once the next line would start below the canvas.
        if (y > height) break;
    }
}

void AScrollText::DrawWord(const AScrollString& line, const AScrollWord& word, int px, int py) {
    // Words starting at or past the right or bottom edge are not drawn.
    if (px >= width || py >= height) return;
    if (word.kind == AScrollWord::kPicture) {
        const auto it = pictures_.find(word.text);
        if (it == pictures_.end() || !it->second) return;
        const OBitmap& pic = *it->second;
        int v = 0;
        // Pictures move only on lines marked pictureShorter: align 1 puts their bottom on the
        // line's, 2 centres them, so a 10-high picture on a 30-high line sits 20 or 10 down.
        if (line.pictureShorter) {
            if (line.pictureAlign == 1) v = line.height - pic.Height();
            if (line.pictureAlign == 2) v = (line.height - pic.Height()) / 2;
        }
        canvas_->Draw(&pic, px, py + v);
        return;
    }
    // A line that does not wrap ends at the canvas edge with its last whole character, never half a letter.
    if (IsClipMode(line.mode) && int64_t{px} + word.width > width) {
        // The longest prefix that fits; a prefix is never wider than a longer one.
        const std::string_view text = word.text;
        size_t lo = 0, hi = text.size();
        int fitW = 0;
        // Binary search over prefix lengths: lo is the longest known to fit, and mid rounds up so
        // the range always shrinks.
        while (lo < hi) {
            const size_t mid = lo + (hi - lo + 1) / 2;
            int cw = 0, ch = 0;
            if (renderer_->Measure(word.style, text.substr(0, mid), cw, ch) && int64_t{px} + cw <= width)
                lo = mid, fitW = cw;
            else
                hi = mid - 1;
        }
        if (lo == 0) return;
        AScrollWord cut = word;
        cut.text.resize(lo);
        cut.width = fitW;
        // The cut word now fits, so this call draws it without cutting again.
        return DrawWord(line, cut, px, py);
    }
    int w = 0, h = 0;
    renderer_->Measure(word.style, word.text, w, h);
    int v = 0;
    // Text is aligned only on lines not marked pictureShorter, the reverse of the rule for
    // pictures.
    if (!line.pictureShorter) {
        if (line.pictureAlign == 1) v = line.height - h;
        if (line.pictureAlign == 2) v = (line.height - h) / 2;
    }
    if (!word.shadow) {
        renderer_->Draw(*canvas_, word.style, word.text, px, py + v);
        return;
    }
    // Offsets are clamped to kMaxShadowOffset either way.
    const int sx = std::clamp(shadowOffsetX, -kMaxShadowOffset, kMaxShadowOffset);
    const int sy = std::clamp(shadowOffsetY, -kMaxShadowOffset, kMaxShadowOffset);
    renderer_->Draw(*canvas_, word.shadowStyle, word.text, px + sx, py + sy + v);
    // Only the part of the composite that lands on the canvas is made: the result is the same.
    const int64_t tw = std::min<int64_t>(int64_t{w} + sx + 2, int64_t{width} - px);
    const int64_t th = std::min<int64_t>(int64_t{h} + sy + 2, int64_t{height} - py - v);
    if (tw <= 0 || th <= 0) return;
    constexpr int64_t kMaxSide = 1 << 14;
    // Too large a composite is skipped and the word is drawn straight over its shadow.
    if (tw > kMaxSide || th > kMaxSide) {
        renderer_->Draw(*canvas_, word.style, word.text, px, py + v);
        return;
    }
    OBitmap temp;
    if (!temp.Create(static_cast<int>(tw), static_cast<int>(th), style.background)) return;
    renderer_->Draw(temp, word.style, word.text, 0, 0);
    temp.SetColorKey(word.style.background);
    canvas_->Draw(&temp, px, py + v);
}

int AScrollText::CountLinesFitting(int first) const {
    const int n = static_cast<int>(lines_.size());
    // Sums line heights without lineSpacing and never passes the last line. Six lines of 10 on a
    // 45 canvas: the sums 10, 20, 30 and 40 stay under 45 and 50 does not, so 4.
    int i = std::max(first, 0);
    const int start = i;
    int64_t s = 0;
    while (i < n - 1 && s + lines_[static_cast<size_t>(i)]->height < height) {
        ++i;
        s += lines_[static_cast<size_t>(i)]->height;
    }
    return std::max(i - start, 0);
}

int AScrollText::GetTextHeight() const {
    int64_t sum = 0;
    // Each line, the last too, adds its spacing: three lines of 16 give 3 × 18 = 54.
    for (const auto& line : lines_) sum += line->height + lineSpacing;
    return ClampInt(sum);
}
