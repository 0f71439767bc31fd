#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/controls/clip_control.h"
#include "engine/graphics/text_style.h"

// A one-line text field: the clip's picture is the frame; the text and the blinking cursor are overlays.
class OClipEdit : public OClipButton {
  public:
    // Pixel width of a text in a style; tests put a fixed-width one in. -1 when it cannot be measured.
    using TextMeasurer = std::function<int(const TTextStyle& style, std::string_view text)>;
    static void SetTextMeasurer(TextMeasurer m);
    // The characters typing can insert: 32 to 126. Characters are signed, so everything from 128 up is
    // negative and dropped with the controls, DEL among them (Ctrl+Backspace types it on Windows, and it
    // shows as nothing). Stored names pass the same test.
    static bool AcceptsChar(signed char ch) { return ch >= 32 && ch != 127; }

    OClipEdit();
    OClipEdit(const OClipEdit&) = delete;
    OClipEdit& operator=(const OClipEdit&) = delete;
    ~OClipEdit() override;

    bool LoadFromMemory(const uint8_t* bytes, size_t size) override;
    void CloneFrom(const OClip* source) override;
    void Tick(int elapsedMs) override;
    bool OnMouseMove(int x, int y, bool held) override;
    bool OnLButtonDown(int x, int y) override;
    int OnKeyDown(int key, int mods) override;
    void OnChar(signed char ch, int mods) override;
    void SetFocus(bool on) override;

    void InitEdit();
    void RenderText();
    void PlaceCursor();
    int TextWidthToCursor() const;

    const OBitmap& TextBitmap() const { return *textBitmap_; }
    const OBitmap& CursorBitmap() const { return *cursorBitmap_; }
    bool CursorShown() const { return cursorShown_; }

    std::string text;
    int cursor = 0;
    int maxLength = 255;
    int textOffsetX = 0, textOffsetY = 0;
    int viewWidth = 1, viewHeight = 1;  // right and bottom edges of the text area
    TTextStyle style;
    int firstVisible = 0;

    // Shared by every field, as the blink has always been.
    static int blinkAccumulator;

  private:
    int Measure(size_t from, size_t to) const;
    int AreaWidth() const { return viewWidth - textOffsetX; }
    // The smallest first-visible index at which the text up to the cursor fits, then one less.
    void ScrollToFit();
    void ClampIndices();
    bool HitRect(int px, int py) const;
    void AfterReload();

    std::unique_ptr<OBitmap> textBitmap_;
    std::unique_ptr<OBitmap> cursorBitmap_;
    bool cursorShown_ = false;
};
