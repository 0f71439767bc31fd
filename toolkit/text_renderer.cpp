/*
 * Measures and draws text through the platform's fonts, using one function-local SystemRenderer
 * that both accessors return. Each call first copies the style into the global gTextStyle, which
 * the OBitmap text calls then use, so the style is set again on every call.
 */
#include "toolkit/text_renderer.h"

#include <string>

#include "engine/graphics/bitmap.h"

namespace {

class SystemRenderer final : public ATextRenderer {
  public:
    SystemRenderer() { surface_.Create(1, 1, 0xFFFFFF); }

    bool Measure(const TTextStyle& style, std::string_view text, int& width, int& height) override {
        width = height = 0;
        gTextStyle = style;
        // A string_view need not end in a NUL, so the text is copied into scratch_ to give the
        // bitmap call a C string.
        scratch_.assign(text);
        return surface_.MeasureText(scratch_.c_str(), &width, &height);
    }

    void Draw(OBitmap& target, const TTextStyle& style, std::string_view text, int x, int y) override {
        gTextStyle = style;
        scratch_.assign(text);
        target.DrawText(scratch_.c_str(), x, y);
    }

  private:
    // Measuring needs a bitmap with pixels; this one is never drawn into.
    OBitmap surface_;
    std::string scratch_;
};

}  // namespace

ATextRenderer& SystemTextRenderer() {
    static SystemRenderer renderer;
    return renderer;
}

ATextRenderer& DefaultTextRenderer() {
    return SystemTextRenderer();
}
