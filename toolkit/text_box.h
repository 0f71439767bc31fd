#pragma once
// A rich text in a rectangle of a screen with a scroll bar (track, up and down arrows, a draggable thumb).
// Not a clip: its clips live in the owner screen, which forwards ticks, keys and presses to it and must
// outlive it.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/screen/engine.h"
#include "toolkit/scroll_text.h"

class ATextBox {
  public:
    struct Params {
        int x = 0, y = 0, z = 0, width = 0;
        const OClip* up = nullptr;
        const OClip* down = nullptr;
        const OClip* thumb = nullptr;
        const OClip* track = nullptr;
        const OClip* background = nullptr;  // optional
        TTextStyle style = DefaultScrollTextStyle();
        int mode = kAlignLeft;
        bool shadow = false;
        uint32_t shadowColor = 0xFFFFFF;
        int marginTop = 0, marginLeft = 0, marginBottom = 0, marginRight = 0;
        bool arrowsOutside = false;
        ATextRenderer* renderer = nullptr;  // the default renderer when null
    };
    enum AutoScroll { kNone = 0, kUp = 1, kDown = 2 };

    ATextBox(OEngine* owner, const Params& params, std::string_view text);
    virtual ~ATextBox();
    ATextBox(const ATextBox&) = delete;
    ATextBox& operator=(const ATextBox&) = delete;

    virtual void Tick();
    virtual void OnKeyDown(int key);
    virtual void OnKeyUp(int key);
    virtual void OnLButtonDown(OClipControl* control);
    virtual void OnLButtonUp(OClipControl* control);

    void SetText(std::string_view text, int mode, const TTextStyle& style, bool shadow, uint32_t shadowColor);
    void ScrollTo(int position);

    // Thumb travel: from the up arrow's bottom to the down arrow's top less the thumb's height.
    int ThumbTop() const;
    int Travel() const;

    bool dragging = false;
    int position = 0;
    OEngine* owner;
    int autoScroll = kNone;
    int x, y, z, width, height = 0;
    int marginTop, marginLeft, marginBottom, marginRight;
    bool pixelMode = false;
    int step = 5;
    OClipButton* up = nullptr;
    OClipButton* down = nullptr;
    OClipButton* thumb = nullptr;
    OClip* background = nullptr;
    OClip* track = nullptr;
    AScrollText* text = nullptr;

  private:
    bool Cursor(int& cx, int& cy) const;
    // Page size, furthest position and thumb divisor at the given position.
    int Page(int at) const;
    int Last(int at) const;
    double Range(int at) const;
    void PlaceThumb(int at, double range);
    int PositionFromThumb() const;

    int upH_ = 0, downH_ = 0, thumbW_ = 0, thumbH_ = 0, trackW_ = 0, trackH_ = 0;
    std::vector<std::unique_ptr<OClip>> kept_;
};
