#include "engine/screen/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/window/window.h"
#include "platform/keys.h"

TActiveScreen gActiveScreen;

namespace {

bool Overlap(const ORect& a, const ORect& b) {
    return a.bottom > b.top && a.left < b.right && a.top < b.bottom && a.right > b.left;
}

ORect Intersect(const ORect& a, const ORect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The smallest rectangle holding both; an empty one adds nothing.
ORect Union(const ORect& a, const ORect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

struct Geometry {
    int x, y, w, h;
};

Geometry CurrentGeometry(const OClip& c) {
    const OBitmap* b = c.Current();
    if (!b) return {c.PixelX(), c.PixelY(), 0, 0};
    const ORect r = c.LayerRect(*b);
    return {r.left, r.top, b->Width(), b->Height()};
}

// The part of a layer inside the area.
void DrawLayerPart(OBitmap& target, const OClip& c, const OBitmap& layer, const ORect& area) {
    const ORect r = c.LayerRect(layer);
    if (!Overlap(r, area)) return;
    const ORect part = Intersect(r, area);
    const ORect src{part.left - r.left, part.top - r.top, part.right - r.left, part.bottom - r.top};
    target.Draw(&layer, r.left, r.top, &src);
}

void DrawLayers(OBitmap& target, const OClip& c) {
    for (const OBitmap* layer : c.layers)
        if (layer) {
            const ORect r = c.LayerRect(*layer);
            target.Draw(layer, r.left, r.top);
        }
}

}  // namespace

OEngine::OEngine(OWindow* window, int px, int py, int w, int h) : window_(window) {
    SetRect(px, py, w, h);
}

OEngine::~OEngine() {
    Unlink();
    if (gActiveScreen.pressTarget == this) gActiveScreen.pressTarget = nullptr;
    backBuffer_.reset();
    RemoveAllClips(true);
}

std::vector<std::unique_ptr<OClip>> OEngine::RemoveAllClips(bool destroy) {
    controls_.clear();
    std::vector<std::unique_ptr<OClip>> out;
    if (!destroy) out = std::move(clips_);
    clips_.clear();
    for (auto& c : out) c->held_ = false;
    return out;
}

std::unique_ptr<OClip> OEngine::RemoveClip(OClip* clip, bool destroy) {
    auto it = std::find_if(clips_.begin(), clips_.end(), [clip](const auto& p) { return p.get() == clip; });
    if (it == clips_.end()) return nullptr;
    InvalidateClip(clip);
    std::unique_ptr<OClip> owned = std::move(*it);
    clips_.erase(it);
    // A control must never outlive its place in the control list.
    std::erase_if(controls_, [clip](OClipControl* c) { return static_cast<OClip*>(c) == clip; });
    if (destroy)
        owned.reset();
    else
        owned->held_ = false;
    return owned;
}

std::unique_ptr<OClip> OEngine::RemoveControl(OClipControl* control, bool destroy) {
    return RemoveClip(control, destroy);
}

void OEngine::AddClip(std::unique_ptr<OClip> clip) {
    if (Admits(clip.get())) Insert(std::move(clip), nullptr, false);
}

void OEngine::AddControl(std::unique_ptr<OClipControl> control) {
    if (!Admits(control.get())) return;
    OClipControl* p = control.get();
    Insert(std::move(control), p, false);
}

void OEngine::Insert(std::unique_ptr<OClip> clip, OClipControl* control, bool held) {
    // Also for a clip that was on a screen before: it is painted when it comes back.
    clip->drawn.visible = false;
    clip->held_ = held;
    clips_.push_back(std::move(clip));
    if (control) controls_.push_back(control);
}

void OEngine::SetRect(int px, int py, int w, int h) {
    x = px;
    y = py;
    width = w;
    height = h;
    if (backBuffer_) backBuffer_ = std::make_unique<OBitmap>(width, height);
}

void OEngine::SetClipVisible(OClip* clip, bool on) {
    if (clip) clip->visible = on;
}

void OEngine::InvalidateClip(const OClip* clip) {
    if (!clip) return;
    const int cx = clip->PixelX(), cy = clip->PixelY();
    const int w = std::max(clip->width, clip->drawn.w), h = std::max(clip->height, clip->drawn.h);
    const ORect picture{std::min(clip->drawn.x, cx), std::min(clip->drawn.y, cy),
                        std::max(clip->drawn.x, cx) + w, std::max(clip->drawn.y, cy) + h};
    // And whatever its overlays painted or paint now beyond the picture.
    dirty_.push_back(Union(picture, Union(clip->drawn.bounds, clip->PaintedBounds())));
}

// ---- input
// -------------------------------------------------------------------------------------------------

OClipControl* OEngine::OnMouseMove(int wx, int wy) {
    const int lx = wx - x, ly = wy - y;
    OClipControl* result = nullptr;
    for (size_t i = 0; i < controls_.size(); ++i) {
        OClipControl* c = controls_[i];
        if (c->visible && c->OnMouseMove(lx, ly, leftHeld)) result = c;
    }
    return result;
}

OClipControl* OEngine::OnLButtonDown(int wx, int wy) {
    const int lx = wx - x, ly = wy - y;
    leftHeld = true;
    OClipControl* result = nullptr;
    for (size_t i = 0; i < controls_.size(); ++i) {
        OClipControl* c = controls_[i];
        if (c->visible && c->OnLButtonDown(lx, ly)) result = c;
    }
    return result;
}

OClipControl* OEngine::OnLButtonUp(int wx, int wy) {
    const int lx = wx - x, ly = wy - y;
    leftHeld = false;
    OClipControl* result = nullptr;
    for (size_t i = 0; i < controls_.size(); ++i) {
        OClipControl* c = controls_[i];
        if (c->visible && c->OnLButtonUp(lx, ly)) {
            result = c;
            if (c->pressed) {
                // A click uses up the press, for every control it landed on: a later release with no press
                // of its own (the second half of a double click, or a press elsewhere dragged over) must not
                // click this one or an overlapping one after it. The handler may delete c: it is returned,
                // never touched again.
                for (OClipControl* other : controls_) other->pressed = false;
                OnButtonClick(c);
                return result;
            }
        }
        c->pressed = false;
    }
    return result;
}

int OEngine::OnKeyDown(int key, int mods) {
    if (key == vk::Tab) {
        for (size_t i = 0; i < controls_.size(); ++i) {
            if (!controls_[i]->keyboardFocus) continue;
            controls_[i]->SetFocus(false);
            const size_t next = i + 1 < controls_.size() ? i + 1 : 0;
            controls_[next]->SetFocus(true);
            if (next <= i) break;
            i = next;
        }
        return 0;
    }
    const bool paste = (key == 'V' && (mods & kModCtrl)) ||
                       ((key == vk::Insert || key == vk::Numpad0) && (mods & kModShift));
    if (paste) {
        char buffer[100] = {};
        if (window_) window_->GetClipboardText(buffer, 99);
        for (const char* p = buffer; *p; ++p)
            for (size_t i = 0; i < controls_.size(); ++i)
                if (controls_[i]->keyboardFocus) controls_[i]->OnChar(static_cast<signed char>(*p), 0);
        return 0;
    }
    for (size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i]->keyboardFocus) controls_[i]->OnKeyDown(key, mods);
    return 0;
}

void OEngine::OnChar(signed char ch, int mods) {
    for (size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i]->keyboardFocus) controls_[i]->OnChar(ch, mods);
}

// ---- screen stack
// ------------------------------------------------------------------------------------------

bool OEngine::InStackBelow(OEngine* top) const {
    // The guard also ends a walk round a cycle that older code might have left.
    int guard = 0;
    for (OEngine* s = top ? top->covered_ : nullptr; s && guard < 1000; s = s->covered_, ++guard)
        if (s == this) return true;
    return false;
}

void OEngine::Rehover() {
    if (!window_) return;
    int cx = 0, cy = 0;
    window_->GetCursorPos(cx, cy);
    OnMouseMove(cx, cy);
}

bool OEngine::Show(OEngine** slot) {
    if (!slot) return false;
    if (*slot != this && InStackBelow(*slot)) return false;
    backBuffer_ = std::make_unique<OBitmap>(width, height);
    if (*slot != this) {
        slot_ = slot;
        covered_ = *slot;
        *slot = this;
        if (covered_) covered_->skipNextRedraw = true;
    }
    SortClipsByDepth();
    RedrawAll();
    Rehover();
    return true;
}

void OEngine::Unlink() {
    if (!slot_) return;
    if (*slot_ == this) {
        *slot_ = covered_;
    } else {
        int guard = 0;
        for (OEngine* s = *slot_; s && guard < 1000; s = s->covered_, ++guard) {
            if (s->covered_ == this) {
                s->covered_ = covered_;
                break;
            }
        }
    }
    covered_ = nullptr;
    slot_ = nullptr;
}

void OEngine::Close(int result) {
    backBuffer_.reset();
    if (!covered_ || !slot_) return;
    if (*slot_ != this) {
        // Not on top: leave the real top current and close the gap below it.
        Unlink();
        skipNextRedraw = true;
        return;
    }
    OEngine* below = covered_;
    *slot_ = below;
    below->RedrawAll();
    below->Rehover();
    // Links cleared before the handler runs, so that it may show this screen again.
    covered_ = nullptr;
    slot_ = nullptr;
    skipNextRedraw = true;
    below->OnChildClosed(this, result);
}

void OEngine::RedrawCoveredScreens(OEngine* screen) {
    if (!screen) return;
    std::vector<OEngine*> below;
    for (OEngine* s = screen->covered_; s && below.size() < 1000; s = s->covered_) {
        if (std::find(below.begin(), below.end(), s) != below.end() || s == screen) break;
        below.push_back(s);
    }
    for (auto it = below.rbegin(); it != below.rend(); ++it) (*it)->RedrawAll();
}

// ---- tick and redraw
// ---------------------------------------------------------------------------------------

void OEngine::Tick(int elapsedMs) {
    for (size_t i = 0; i < clips_.size();) {
        OClip* c = clips_[i].get();
        c->Tick(elapsedMs);
        // A held clip's life is its holder's, whatever its lifetime says.
        if (c->lifetime != 0 || c->held_) {
            ++i;
            continue;
        }
        OnClipRemoved(c);
        // The handler may have removed the clip itself.
        if (i < clips_.size() && clips_[i].get() == c) {
            c->OnExpire();
            RemoveClip(c, true);
        }
    }
    if (skipNextRedraw) {
        skipNextRedraw = false;
        return;
    }
    if (redrawMode == kRedrawAll)
        RedrawAll();
    else if (redrawMode == kRedrawDirty)
        RedrawDirtyRects();
}

void OEngine::RedrawAll() {
    if (!backBuffer_) return;
    OBitmap& back = *backBuffer_;
    back.fillColor = backgroundColor;
    back.Fill();
    for (const auto& cp : clips_) {
        OClip& c = *cp;
        const Geometry g = CurrentGeometry(c);
        c.drawn.x = g.x;
        c.drawn.y = g.y;
        c.drawn.w = g.w;
        c.drawn.h = g.h;
        // The record now says what the back buffer shows, so that a change right after (a fresh clip hidden
        // before the first dirty redraw) is still found.
        c.drawn.bounds = c.PaintedBounds();
        c.drawn.visible = c.visible;
        c.drawn.stale = false;
        c.drawn.signature = c.FrameSignature();
        if (c.visible) DrawLayers(back, c);
    }
    if (present && window_) window_->BlitBitmap(&back, x, y);
    // Everything is painted: what was queued is done (a screen that redraws whole never grows its list).
    dirty_.clear();
}

void OEngine::AddRectMerged(std::vector<ORect>& list, ORect r) {
    for (size_t i = 0; i < list.size();) {
        const ORect q = list[i];
        if (Overlap(q, r)) {
            r = {std::min(q.left, r.left), std::min(q.top, r.top), std::max(q.right, r.right),
                 std::max(q.bottom, r.bottom)};
            list.erase(list.begin() + static_cast<ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    if (!r.IsEmpty()) list.push_back(r);
}

void OEngine::CollectDirtyRects(OClip* clip, std::vector<ORect>& list) {
    OClip& c = *clip;
    const Geometry g = CurrentGeometry(c);
    // Every layer, not only the picture: an overlay may reach past it, or be all there is to see.
    const ORect bounds = c.PaintedBounds();
    const int sig = c.FrameSignature();
    TRedrawRecord& d = c.drawn;
    const bool changed = g.x != d.x || g.y != d.y || g.w != d.w || g.h != d.h || bounds != d.bounds ||
                         sig != d.signature || c.visible != d.visible || d.stale;
    if (changed) {
        if (d.visible) AddRectMerged(list, d.bounds);
        AddRectMerged(list, bounds);
    }
    d.x = g.x;
    d.y = g.y;
    d.w = g.w;
    d.h = g.h;
    d.bounds = bounds;
    d.visible = c.visible;
    d.stale = false;
    d.signature = sig;
}

void OEngine::RedrawDirtyRects() {
    if (!backBuffer_) return;
    OBitmap& back = *backBuffer_;
    for (const auto& c : clips_) CollectDirtyRects(c.get(), dirty_);
    back.fillColor = backgroundColor;
    for (const ORect& r : dirty_) {
        back.Fill(&r);
        for (const auto& cp : clips_) {
            const OClip& c = *cp;
            // Just collected: the bounds are where the clip paints now, a field's overlays without a
            // picture among them, as the whole redraw paints them.
            if (!c.visible || !Overlap(c.drawn.bounds, r)) continue;
            // Every layer, not only a single one, stays inside the rectangle: a layer drawn whole would cover
            // what a clip above painted in an earlier rectangle.
            for (const OBitmap* layer : c.layers)
                if (layer) DrawLayerPart(back, c, *layer, r);
        }
    }
    if (present && window_) {
        // Only the part on the screen: outside it the back buffer has no pixels to give.
        const ORect screen{0, 0, back.Width(), back.Height()};
        for (const ORect& r : dirty_) {
            if (!Overlap(r, screen)) continue;
            const ORect part = Intersect(r, screen);
            window_->BlitBitmap(&back, x, y, &part);
        }
    }
    dirty_.clear();
}

void OEngine::SortClipsByDepth() {
    const auto deeper = [](const auto& a, const auto& b) { return a->z > b->z; };
    // The board sorts on every tick: an ordered list (the usual case) stays as it is and costs one pass.
    if (std::is_sorted(clips_.begin(), clips_.end(), deeper)) return;
    std::vector<const OClip*> before;
    before.reserve(clips_.size());
    for (const auto& c : clips_) before.push_back(c.get());
    std::stable_sort(clips_.begin(), clips_.end(), deeper);
    // A clip whose place in the order changed may now cover or be covered differently: repaint where it was
    // drawn (a move since then is found by the next collection as usual).
    for (size_t i = 0; i < clips_.size(); ++i) {
        const OClip& c = *clips_[i];
        if (before[i] != &c && c.drawn.visible) AddRectMerged(dirty_, c.drawn.bounds);
    }
}

// ---- main-window routing
// -----------------------------------------------------------------------------------

OClipControl* RouteButtonDown(bool left, int px, int py) {
    OEngine* s = gActiveScreen.current;
    OClipControl* hit = nullptr;
    if (s) hit = left ? s->OnLButtonDown(px, py) : s->OnRButtonDown(px, py);
    gActiveScreen.pressTarget = gActiveScreen.current;
    return hit;
}

OClipControl* RouteButtonUp(bool left, int px, int py) {
    OEngine* s = gActiveScreen.current;
    if (!s || s != gActiveScreen.pressTarget) return nullptr;
    return left ? s->OnLButtonUp(px, py) : s->OnRButtonUp(px, py);
}
