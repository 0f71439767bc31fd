/*
 * Builds and drives a scrolling text box: the constructor clones the pictures, lays them out
 * beside an AScrollText area and hands every part to the owner screen. A position is a line index,
 * or a pixel offset in pixelMode; ScrollTo clamps it, moves the thumb in proportion and
 * re-renders. Tick turns a dragged thumb back into a position or re-places the thumb, then applies
 * any auto-scroll that arrow keys or arrow presses started.
 */
#include "toolkit/text_box.h"

#include <algorithm>
#include <cmath>

#include "engine/window/window.h"
#include "platform/keys.h"
#include "toolkit/widget_clips.h"

namespace {

// Truncation toward zero that stays defined for any value.
int SafeTrunc(double v) {
    // NaN fails every comparison and maps to 0; anything not above -2e9, minus infinity included,
    // pins to -2000000000.
    if (!(v > -2e9)) return v != v ? 0 : -2000000000;
    if (v > 2e9) return 2000000000;
    return static_cast<int>(v);
}

template <class T>
std::unique_ptr<T> CloneOf(const OClip* picture) {
    auto c = std::make_unique<T>();
    // A null picture still yields a default T, so sizes can be read from every part.
    if (picture) c->CloneFrom(picture);
    return c;
}

}  // namespace

ATextBox::ATextBox(OEngine* ownerScreen, const Params& p, std::string_view initialText)
    : owner(ownerScreen),
      x(p.x),
      y(p.y),
      z(p.z),
      width(p.width),
      marginTop(p.marginTop),
      marginLeft(p.marginLeft),
      marginBottom(p.marginBottom),
      marginRight(p.marginRight) {
    auto k = CloneOf<OClip>(p.track);
    auto u = CloneOf<OClipButton>(p.up);
    auto d = CloneOf<OClipButton>(p.down);
    auto t = CloneOf<OClipButton>(p.thumb);
    upH_ = u->height;
    downH_ = d->height;
    thumbW_ = t->width;
    thumbH_ = t->height;
    trackW_ = k->width;
    trackH_ = k->height;

    // The track sits one pixel in from the right edge: x 10 and width 200 with a 16-wide track
    // give 193.
    k->x = x + width - trackW_ - 1;
    k->z = z + 1;
    // With arrowsOutside the track starts below the up arrow and the height adds both arrows, 200
    // + 16 + 16 = 232; otherwise the arrows overlap the track's ends.
    k->y = p.arrowsOutside ? y + upH_ : y;
    d->x = k->x + (trackW_ - d->width) / 2;
    d->z = z - 1;
    d->y = p.arrowsOutside ? k->y + trackH_ : k->y + trackH_ - downH_;
    height = p.arrowsOutside ? trackH_ + upH_ + downH_ : trackH_;
    u->x = k->x + (trackW_ - u->width) / 2;
    u->y = y;
    u->z = z - 1;
    t->x = k->x + (trackW_ - thumbW_) / 2;
    t->y = u->y + upH_;
    t->z = z - 1;
    std::unique_ptr<OClip> bg;
    if (p.background) {
        bg = CloneOf<OClip>(p.background);
        bg->x = x;
        bg->y = y;
        bg->z = z;
    }

    // A box narrower than its track and margins still gets a text area of one pixel.
    const int areaW = std::max(width - trackW_ - marginLeft - marginRight, 1);
    const int areaH = std::max(height - marginTop - marginBottom, 1);
    auto s = std::make_unique<AScrollText>(&p.style, x + marginLeft, y + marginTop, areaW, areaH,
                                           std::string_view(), kAlignLeft, false, p.shadowColor, p.renderer);
    s->z = z - 1;
    s->shadowOn = p.shadow ? 1 : 0;
    s->SetStyle(p.style, p.shadowColor);
    s->SetText(initialText, p.mode, false);
    s->Render(0, false);

    // From here on each part is reached only through the pointer HandToOwner returns; the depth
    // sort waits until all are in.
    track = HandToOwner(owner, std::move(k), kept_);
    up = HandToOwner(owner, std::move(u), kept_);
    down = HandToOwner(owner, std::move(d), kept_);
    text = HandToOwner(owner, std::move(s), kept_);
    thumb = HandToOwner(owner, std::move(t), kept_);
    if (bg) background = HandToOwner(owner, std::move(bg), kept_);
    if (owner) owner->SortClipsByDepth();
}

ATextBox::~ATextBox() {
    RemoveFromOwner(owner, {background, thumb, text, down, up, track});
}

int ATextBox::ThumbTop() const {
    return static_cast<int>(up->y + upH_);
}

// Not positive when the thumb fills the gap: a 300 track, 16-high inner arrows and a 268 thumb
// give 284 - 16 - 268 = 0.
int ATextBox::Travel() const {
    return SafeTrunc(down->y - ThumbTop() - thumbH_);
}

bool ATextBox::Cursor(int& cx, int& cy) const {
    if (!owner || !owner->Window()) return false;
    owner->Window()->GetCursorPos(cx, cy);
    cx -= owner->x;
    cy -= owner->y;
    return true;
}

int ATextBox::Page(int at) const {
    // A pixel page is the text area's height; a line page is the lines that fit from the given
    // line.
    return pixelMode ? text->height : text->CountLinesFitting(at);
}

// The furthest position at the given line: a text shorter than its area has nowhere to scroll, and stays
// at 0 with the thumb at the top.
int ATextBox::Last(int at) const {
    const int m = pixelMode ? text->GetTextHeight() - text->height
                            : static_cast<int>(text->Lines().size()) - text->CountLinesFitting(at);
    return std::max(m, 0);
}

// The divisor that maps a position onto the thumb's travel.
double ATextBox::Range(int at) const {
    const int m = Last(at);
    // A zero range becomes 1 so PlaceThumb's division is defined, with the position then 0.
    return m == 0 ? 1.0 : m;
}

void ATextBox::PlaceThumb(int at, double range) {
    // Negative travel counts as 0; with travel 248, position 350 of 700 puts the thumb 124 below
    // ThumbTop.
    thumb->y = ThumbTop() + SafeTrunc(std::max(Travel(), 0) * static_cast<double>(at) / range);
    thumb->z = z - 2;
}

void ATextBox::ScrollTo(int p) {
    p = std::clamp(p, 0, Last(0));
    PlaceThumb(p, Range(0));
    position = p;
    text->ClearCanvas();
    text->Render(position, pixelMode);
}

int ATextBox::PositionFromThumb() const {
    // Divides by Travel, so callers check it is positive; the line-mode range counts lines fitting
    // from the current position and can pass Last(0) until ScrollTo clamps.
    const double ratio = SafeTrunc(thumb->y - ThumbTop()) / static_cast<double>(Travel());
    if (pixelMode) return SafeTrunc((text->GetTextHeight() - text->height) * ratio);
    const int n = static_cast<int>(text->Lines().size());
    return SafeTrunc((n - text->CountLinesFitting(position)) * ratio);
}

void ATextBox::Tick() {
    if (dragging) {
        int cx = 0, cy = 0;
        // Only a cursor inside a horizontal band around the thumb moves it; outside, the thumb
        // stays but the drag goes on.
        if (Cursor(cx, cy) && cx >= thumb->x - width / 2 && cx <= thumb->x + 2 * thumbW_) {
            const double lo = up->y + upH_, hi = down->y - thumbH_;
            thumb->y = SafeTrunc(std::min(std::max(static_cast<double>(cy), lo), hi));
            thumb->z = z - 2;
            // No travel: the thumb cannot say where the text is.
            if (Travel() > 0) {
                const int np = PositionFromThumb();
                if (np != position) ScrollTo(np);
            }
        }
    } else {
        PlaceThumb(position, Range(position));
    }
    // Runs every tick while set, step pixels or lines at a time, clamped by ScrollTo.
    if (autoScroll == kUp) ScrollTo(position - step);
    if (autoScroll == kDown) ScrollTo(position + step);
}

void ATextBox::OnKeyDown(int key) {
    switch (key) {
        case vk::Up:
            autoScroll = kUp;
            break;
        case vk::Down:
            autoScroll = kDown;
            break;
        case vk::Next:
            ScrollTo(position + Page(position));
            break;
        case vk::Prior:
            ScrollTo(position - Page(position));
            break;
        default:
            break;
    }
}

void ATextBox::OnKeyUp(int) {
    autoScroll = kNone;
}

void ATextBox::OnLButtonDown(OClipControl* control) {
    if (control && control == thumb) {
        dragging = true;
        return;
    }
    if (control && control == down) {
        autoScroll = kDown;
        return;
    }
    if (control && control == up) {
        autoScroll = kUp;
        return;
    }
    int cx = 0, cy = 0;
    if (!Cursor(cx, cy)) return;
    // A press on no control pages when it lands in the track band: thumb's left edge to 20 past
    // its right, up arrow's bottom to just above the down arrow.
    if (cx >= thumb->x && cx <= thumb->x + thumbW_ + 20 && cy >= up->y + upH_ && cy < down->y) {
        const int direction = cy > thumb->y ? 1 : -1;
        ScrollTo(position + direction * Page(position));
    }
}

void ATextBox::OnLButtonUp(OClipControl*) {
    if (dragging) {
        // Through the clamp: a line-mode drag can point past the last page.
        if (Travel() > 0) ScrollTo(PositionFromThumb());
        dragging = false;
        if (owner) owner->RedrawAll();
    }
    autoScroll = kNone;
}

void ATextBox::SetText(std::string_view s, int mode, const TTextStyle& style, bool shadow,
                       uint32_t shadowColor) {
    text->ClearLines();
    text->SetStyle(style, shadowColor);
    text->shadowOn = shadow ? 1 : 0;
    text->SetText(s, mode, false);
    ScrollTo(0);
}
