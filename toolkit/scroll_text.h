#pragma once
// Rich text: a clip whose only frame is a canvas; SetText lays the markup out into lines of words and
// pictures, Render draws them from a line index or a pixel offset.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clip/clip.h"
#include "engine/graphics/text_style.h"
#include "toolkit/text_renderer.h"

// Alignment modes.
enum ScrollTextMode : int {
    kAlignLeft = 0,
    kAlignJustify = 1,
    kAlignCenter = 2,
    kAlignLeftClip = 3,
    kAlignRight = 4,
    kAlignRightClip = 5,
};

// The style of a new word and of a rich text made without one: bold 16 pt "Arial", dark green on white.
TTextStyle DefaultScrollTextStyle();

struct AScrollWord {
    enum Kind : uint8_t { kText = 0, kPicture = 1 };
    AScrollWord();

    uint8_t kind = kText;
    std::string text;  // for a picture, its name
    TTextStyle style;
    TTextStyle shadowStyle;
    int width = 0;
    uint8_t shadow = 0;
};

// One laid-out line.
class AScrollString {
  public:
    virtual ~AScrollString() = default;
    void SetMetrics(int width, int height, int mode, int pictureAlign, uint8_t pictureShorter, int indent,
                    int gap);

    std::vector<std::unique_ptr<AScrollWord>> words;
    int width = 0;
    int height = 0;
    int mode = 1;
    int pictureAlign = 0;  // 0 up, 1 down, 2 centre
    uint8_t pictureShorter = 0;
    int indent = 0;
    int gap = 5;
};

// Lowers A to Z only.
std::string LowerCaseString(std::string_view s);

class AScrollText : public OClip {
  public:
    // Bounds on what markup may ask for.
    static constexpr int kMinFontSize = 4;
    static constexpr int kMaxFontSize = 128;
    static constexpr size_t kMaxPictures = 1024;
    static constexpr size_t kMaxPictureName = 128;
    static constexpr int kMaxShadowOffset = 64;
    // Pixel memory the pictures one text loads may hold together; past it a picture is a placeholder.
    static constexpr int64_t kMaxPictureBytes = int64_t{64} << 20;
    // Memory the laid-out lines may hold (the game's own help holds well under 1 MB); the layout stops at the
    // word that would pass it.
    static constexpr int64_t kMaxLayoutBytes = int64_t{16} << 20;

    // A null style gives DefaultScrollTextStyle(). A non-empty text is laid out and drawn at once.
    AScrollText(const TTextStyle* style, int x, int y, int width, int height, std::string_view text = {},
                int mode = kAlignJustify, bool shadowOn = true, uint32_t shadowColor = 0xFFFFFF,
                ATextRenderer* renderer = nullptr);
    ~AScrollText() override;

    void SetText(std::string_view text, int mode, bool append);
    void SetStyle(const TTextStyle& style, uint32_t shadowColor);
    // An existing name keeps its picture. Not owned.
    void AddPicture(const std::string& name, OBitmap* bitmap);
    void ClearCanvas();
    void ClearPictures();
    void ClearLines();
    void Clear();

    void Render(int position, bool pixelMode);
    int CountLinesFitting(int first) const;
    int GetTextHeight() const;

    OBitmap* Canvas() const { return canvas_; }
    const std::vector<std::unique_ptr<AScrollString>>& Lines() const { return lines_; }
    const std::map<std::string, OBitmap*>& Pictures() const { return pictures_; }
    // What the lines hold, and whether the last SetText stopped at the budget (the lines before it stay).
    int64_t LayoutBytes() const { return layoutBytes_; }
    bool LayoutCut() const { return layoutCut_; }
    void SetRenderer(ATextRenderer* renderer) { renderer_ = renderer ? renderer : &DefaultTextRenderer(); }

    TTextStyle style;
    TTextStyle shadowStyle;
    uint8_t shadowOn = 1;
    int shadowOffsetX = 1, shadowOffsetY = 1;
    int lineSpacing = 2;
    // Off: every word is drawn as it stands (for text the user typed, such as names).
    bool markup = true;
    // Picture files named in markup are looked up under this folder (the current directory when empty).
    std::filesystem::path dataFolder;

  private:
    class Layout;
    void RegisterPicture(std::string_view word, bool jpeg);
    void DrawWord(const AScrollString& line, const AScrollWord& word, int x, int y);

    OBitmap* canvas_ = nullptr;
    std::map<std::string, OBitmap*> pictures_;
    std::vector<std::unique_ptr<OBitmap>> ownedPictures_;
    int64_t pictureBytes_ = 0;
    std::vector<std::unique_ptr<AScrollString>> lines_;
    int64_t layoutBytes_ = 0;
    bool layoutCut_ = false;
    ATextRenderer* renderer_ = nullptr;
};
