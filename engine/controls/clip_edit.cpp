/*
 * Implements a one-line text field on top of the button: the clip's pictures frame it, and two
 * owned bitmaps, the rendered text and a 2-pixel cursor, sit on the layer list. The key and
 * character handlers edit text and move cursor and firstVisible. RenderText then draws from
 * firstVisible and PlaceCursor positions the cursor, both after clamping so that 0 <= firstVisible
 * <= cursor <= text length. Widths come from a replaceable measurer, and after a reload or a clone
 * the text layer is pushed again and the cursor counts as hidden.
 */
#include "engine/controls/clip_edit.h"

#include <algorithm>

#include "platform/keys.h"

int OClipEdit::blinkAccumulator = 0;

namespace {

// Puts a style into gTextStyle for one drawing or measuring call and gives the old one back.
class ScopedTextStyle {
  public:
    explicit ScopedTextStyle(const TTextStyle& s) : saved_(gTextStyle) { gTextStyle = s; }
    ~ScopedTextStyle() { gTextStyle = saved_; }
    ScopedTextStyle(const ScopedTextStyle&) = delete;
    ScopedTextStyle& operator=(const ScopedTextStyle&) = delete;

  private:
    TTextStyle saved_;
};

int MeasureWithFont(const TTextStyle& style, std::string_view text) {
    if (text.empty()) return 0;
    static OBitmap probe(1, 1);
    ScopedTextStyle use(style);
    int w = 0;
    // The copy gives MeasureText a NUL-terminated string, which a string_view slice is not; a
    // failed measure reports -1.
    return probe.MeasureText(std::string(text).c_str(), &w, nullptr) ? w : -1;
}

OClipEdit::TextMeasurer& Measurer() {
    static OClipEdit::TextMeasurer m = MeasureWithFont;
    return m;
}

}  // namespace

void OClipEdit::SetTextMeasurer(TextMeasurer m) {
    // An empty function, nullptr included, puts the font measurer back.
    Measurer() = m ? std::move(m) : MeasureWithFont;
}

OClipEdit::OClipEdit()
    : style(gTextStyle),
      textBitmap_(std::make_unique<OBitmap>(1, 1)),
      cursorBitmap_(std::make_unique<OBitmap>(1, 1)) {
    ClearFlags();
    InitEdit();
}

OClipEdit::~OClipEdit() {
    // The layer list points at textBitmap_ and cursorBitmap_, which are freed before the base part
    // is destroyed; emptying the list first leaves no pointers to them in it.
    layers.clear();
}

void OClipEdit::InitEdit() {
    cursorShown_ = false;
    cursor = firstVisible = 0;
    maxLength = 255;
    text.clear();
    textOffsetX = textOffsetY = 0;
    viewWidth = viewHeight = 1;
    layers.push_back(textBitmap_.get());
}

void OClipEdit::AfterReload() {
    // The base emptied the layer list: the cursor overlay went with it.
    viewWidth = width;
    viewHeight = height;
    layers.push_back(textBitmap_.get());
    cursorShown_ = false;
}

bool OClipEdit::LoadFromMemory(const uint8_t* bytes, size_t size) {
    const bool ok = OClipButton::LoadFromMemory(bytes, size);
    // AfterReload runs even when loading fails, and the base's result is passed on unchanged.
    AfterReload();
    return ok;
}

void OClipEdit::CloneFrom(const OClip* source) {
    if (!source || source == this) return;
    OClipButton::CloneFrom(source);
    AfterReload();
}

int OClipEdit::Measure(size_t from, size_t to) const {
    // An empty or out-of-range span measures 0, and so does a text the measurer cannot measure, so
    // callers never see -1.
    if (from >= to || to > text.size()) return 0;
    const int w = Measurer()(style, std::string_view(text).substr(from, to - from));
    return w < 0 ? 0 : w;
}

int OClipEdit::TextWidthToCursor() const {
    return Measure(static_cast<size_t>(std::max(firstVisible, 0)), static_cast<size_t>(std::max(cursor, 0)));
}

void OClipEdit::ClampIndices() {
    const int len = static_cast<int>(text.size());
    cursor = std::clamp(cursor, 0, len);
    // After this, 0 <= firstVisible <= cursor <= length, which the offsets into text below rely
    // on.
    firstVisible = std::clamp(firstVisible, 0, cursor);
}

void OClipEdit::ScrollToFit() {
    int fv = 0;
    while (fv < cursor && Measure(static_cast<size_t>(fv), static_cast<size_t>(cursor)) > AreaWidth()) ++fv;
    // With 8-pixel characters, an 80-pixel area and the cursor after 20 characters, the loop stops
    // at fv 10, where ten characters fit in 80 pixels, so firstVisible becomes 9.
    firstVisible = fv > 0 ? fv - 1 : 0;
}

void OClipEdit::RenderText() {
    ClampIndices();
    OBitmap& t = *textBitmap_;
    t.drawOffsetX = textOffsetX;
    t.drawOffsetY = textOffsetY;
    t.fillColor = 0xFFFFFF;
    // The bitmap spans the text area from the text offset to viewWidth and viewHeight, at least 1
    // x 1, and the text is drawn on its white fill.
    t.Create(std::max(viewWidth - textOffsetX, 1), std::max(viewHeight - textOffsetY, 1), -1, nullptr);
    TTextStyle s = style;
    s.background = t.fillColor;
    {
        ScopedTextStyle use(s);
        t.DrawText(text.c_str() + firstVisible, 0, 0);
    }
    t.SetColorKey(-1);
    Repaint();
}

void OClipEdit::PlaceCursor() {
    ClampIndices();
    OBitmap& c = *cursorBitmap_;
    c.Create(2, std::max(style.size, 1), style.color & 0xFFFFFF, nullptr);
    c.SetColorKey(style.background & 0xFFFFFF);
    int cx = textOffsetX + (text.empty() ? 0 : TextWidthToCursor());
    // The cursor may stand a character past the text area; keep it on the field, where the redraw sees it.
    if (width >= 2) cx = std::clamp(cx, 0, width - 2);
    c.drawOffsetX = cx;
    c.drawOffsetY = textOffsetY + 3;
    Repaint();
}

void OClipEdit::Tick(int ms) {
    blinkAccumulator += ms;
    // The counter is static, so every field's Tick adds to it; a blink needs more than 300 ms in
    // total.
    if (blinkAccumulator <= 300) return;
    blinkAccumulator = 0;
    OBitmap& c = *cursorBitmap_;
    const uint32_t bg = style.background & 0xFFFFFF, fg = style.color & 0xFFFFFF;
    c.fillColor = c.fillColor == bg ? fg : bg;
    c.Fill();
    c.SetColorKey(bg);
    Repaint();
}

int OClipEdit::OnKeyDown(int key, int) {
    ClampIndices();
    const int len = static_cast<int>(text.size());
    switch (key) {
        case vk::Left:
            if (cursor <= 0) break;
            if (cursor == firstVisible) {
                --firstVisible;
                RenderText();
            }
            --cursor;
            PlaceCursor();
            break;
        case vk::Right:
            if (cursor >= len) break;
            // The width up to the cursor is checked before the step, so right scrolls one press
            // later than typing: with a ten-character area, the twelfth press from Home finds the
            // span [0, 11) at 88 > 80.
            if (TextWidthToCursor() > AreaWidth()) {
                ++firstVisible;
                RenderText();
            }
            ++cursor;
            PlaceCursor();
            break;
        case vk::Delete:
            if (cursor >= len) break;
            text.erase(static_cast<size_t>(cursor), 1);
            RenderText();
            break;
        case vk::Home:
            cursor = firstVisible = 0;
            RenderText();
            PlaceCursor();
            break;
        case vk::End:
            cursor = len;
            ScrollToFit();
            RenderText();
            PlaceCursor();
            break;
        default:
            break;
    }
    return 0;
}

void OClipEdit::OnChar(signed char ch, int) {
    ClampIndices();
    // 8 is backspace: it removes the character before the cursor and refits the view as End does.
    if (ch == 8) {
        if (!text.empty() && cursor > 0) {
            text.erase(static_cast<size_t>(cursor - 1), 1);
            --cursor;
            ScrollToFit();
        }
    } else if (ch != 9 && ch != 13) {
        if (AcceptsChar(ch) && static_cast<int>(text.size()) < maxLength) {
            text.insert(static_cast<size_t>(cursor), 1, static_cast<char>(ch));
            ++cursor;
            // The width is checked after the insert, so the eleventh character in a ten-character
            // area scrolls by one.
            if (TextWidthToCursor() > AreaWidth()) ++firstVisible;
        }
    }
    RenderText();
    PlaceCursor();
}

void OClipEdit::SetFocus(bool on) {
    keyboardFocus = on;
    if (on) {
        // The check keeps a second focus from adding the cursor layer twice.
        if (!cursorShown_) layers.push_back(cursorBitmap_.get());
        // Every focus puts the cursor and the view back at the start of the text.
        cursor = firstVisible = 0;
        cursorShown_ = true;
        PlaceCursor();
    } else if (cursorShown_) {
        std::erase(layers, cursorBitmap_.get());
        cursorShown_ = false;
        Repaint();
    }
}

bool OClipEdit::HitRect(int px, int py) const {
    return visible && px >= x && px <= x + width && py >= y && py <= y + height;
}

bool OClipEdit::OnMouseMove(int px, int py, bool held) {
    // Held moves never show hover, and unlike the button, leaving does not drop keyboard focus.
    if (!held && HitRect(px, py)) {
        if (animations.size() > 2 && currentAnim != kHover) ShowPicture(kHover);
        return true;
    }
    ShowPictureOnce(kNormal);
    return false;
}

bool OClipEdit::OnLButtonDown(int px, int py) {
    if (HitRect(px, py)) {
        SetFocus(true);
        // A press inside takes keyboard focus and shows picture 1 when there are at least two, but
        // unlike the button it never sets pressed.
        if (animations.size() < 2)
            SetFrame(0, -1);
        else
            ShowPicture(kPressed);
        return true;
    }
    SetFocus(false);
    SetFrame(0, -1);
    return false;
}
