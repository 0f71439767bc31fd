/*
 * Implements the sprite clip, which holds either its own frames or child animation clips, with
 * layer 0 pointing at the bitmap now shown. Adding a frame or an animation first empties a clip
 * holding the other kind, so the two never mix. A child reports each frame change to its parent by
 * copying its layer 0 into the parent's layer 0, and AddFrame also grows the parent's size, so the
 * parent shows its current animation's frame. Tick passes time from a parent to its current
 * animation; a frame-holding clip runs its current frame's script entry once the accumulated time
 * reaches frameDelay. ClearAll must be followed by Reset so that layer 0 exists again.
 */
#include "engine/clip/clip.h"

#include <algorithm>

namespace {

// Truncation toward zero that stays defined for any position an owner may set.
int Trunc(double v) {
    // A NaN position fails this comparison too and becomes -1000000000; the bounds keep the cast
    // within int's range, where converting a larger double is undefined.
    if (!(v > -1e9)) return -1000000000;
    if (v > 1e9) return 1000000000;
    // Within the bounds the cast truncates toward zero: 2.7 gives 2 and -2.7 gives -2.
    return static_cast<int>(v);
}

}  // namespace

OClip::OClip() {
    // Reset leaves layers holding one null entry, the layer 0 slot the other methods write without
    // checking.
    Reset();
}

OClip::OClip(const OClip& source) {
    // Reset first gives the layer 0 that CloneFrom writes into; held_ keeps its default, since
    // CloneFrom never copies it.
    Reset();
    // Not virtual here: a subclass copy constructor calls its own CloneFrom.
    OClip::CloneFrom(&source);
}

OClip::~OClip() {
    ClearAll();
}

void OClip::Reset() {
    // Frames and animations are left alone, so Reset by itself frees nothing; layers ends as
    // exactly one null entry.
    width = height = 0;
    x = y = z = 0;
    visible = true;
    stopped = false;
    currentFrame = frameCount = currentAnim = animCount = 0;
    parent = nullptr;
    lifetime = -1;
    frameDelay = 100;
    accumulator = 0;
    drawn = TRedrawRecord{};
    layers.assign(1, nullptr);
}

void OClip::ClearAll() {
    while (!animations.empty()) animations.pop_back();
    while (!frames.empty()) frames.pop_back();
    // Layers ends empty, so a caller must Reset before anything reads layer 0.
    layers.clear();
}

void OClip::Clear() {
    // Reset clears the parent link; a child keeps its place under its parent.
    OClip* keepParent = parent;
    ClearAll();
    Reset();
    parent = keepParent;
}

void OClip::AddFrame(std::unique_ptr<OBitmap> bitmap) {
    // The clear comes before the null check, so even a null bitmap empties a clip that held
    // animations.
    if (!animations.empty()) Clear();
    if (!bitmap) return;
    // The clip's size is the largest frame's: frames of 2x3 and 5x1 give 5x3.
    width = std::max(width, bitmap->Width());
    height = std::max(height, bitmap->Height());
    frames.push_back(std::move(bitmap));
    frameCount = static_cast<int>(frames.size());
    if (layers.empty()) layers.push_back(nullptr);
    // Layer 0 stays on the first frame, not the one just added.
    layers[0] = frames[0].get();
    // Each child overwrites the parent's layer 0 with its own first frame, so after a load the
    // parent shows the first frame of the animation filled last.
    if (parent) {
        parent->width = std::max(parent->width, width);
        parent->height = std::max(parent->height, height);
        if (parent->layers.empty()) parent->layers.push_back(nullptr);
        parent->layers[0] = layers[0];
    }
}

OClip* OClip::AddAnimation() {
    if (!frames.empty()) Clear();
    auto child = std::make_unique<OClip>();
    child->parent = this;
    animations.push_back(std::move(child));
    animCount = static_cast<int>(animations.size());
    return animations.back().get();
}

void OClip::SetFrameScript(int action, int arg1, int arg2, int frame, int anim) {
    if (!frames.empty()) {
        const int n = static_cast<int>(frames.size());
        // An out-of-range frame index writes to the last frame: with 3 frames, frame 7 or -1 sets
        // frame 2.
        OBitmap& b = *frames[frame < 0 || frame >= n ? n - 1 : frame];
        b.frameAction = action;
        b.frameArg1 = arg1;
        b.frameArg2 = arg2;
        return;
    }
    if (animations.empty()) return;
    animCount = static_cast<int>(animations.size());
    // A parent hands the entry to animation anim, or to animation 0 when anim is out of range.
    if (anim < 0 || anim >= animCount) anim = 0;
    animations[anim]->SetFrameScript(action, arg1, arg2, frame, 0);
}

void OClip::SetFrame(int f, int a) {
    if (layers.empty()) layers.push_back(nullptr);
    if (!frames.empty()) {
        accumulator = 0;
        if (f < 0 || f >= static_cast<int>(frames.size())) f = 0;
        currentFrame = f;
        // OnFrameChanged runs before layer 0 moves, so an override still sees the previous image
        // in Current().
        OnFrameChanged();
        layers[0] = frames[f].get();
        if (parent) {
            if (parent->layers.empty()) parent->layers.push_back(nullptr);
            parent->layers[0] = layers[0];
            parent->OnFrameChanged();
        }
        return;
    }
    if (animations.empty()) return;
    animCount = static_cast<int>(animations.size());
    // An anim of -1 keeps the current animation; any other out-of-range value picks animation 0.
    if (a != -1) currentAnim = a < 0 || a >= animCount ? 0 : a;
    if (currentAnim < 0 || currentAnim >= animCount) currentAnim = 0;
    OClip& anim = *animations[currentAnim];
    frameCount = static_cast<int>(anim.frames.size());
    // The child clamps f and writes its frame into this clip's layer 0.
    anim.SetFrame(f, -1);
    currentFrame = anim.currentFrame;
    OnFrameChanged();
}

void OClip::SetColorKeyAll(int64_t c) {
    for (auto& f : frames) f->SetColorKey(c);
    for (auto& a : animations) a->SetColorKeyAll(c);
}

int OClip::FrameSignature() const {
    if (frames.empty() && !animations.empty() && currentAnim >= 0 &&
        currentAnim < static_cast<int>(animations.size()))
        return currentAnim * 1000 + animations[currentAnim]->currentFrame;
    return currentFrame;
}

int OClip::PixelX() const {
    return Trunc(x);
}

int OClip::PixelY() const {
    return Trunc(y);
}

ORect OClip::LayerRect(const OBitmap& b) const {
    // Position and offset are summed before truncating: x 2.5 with offset -3 gives -0.5, so 0;
    // truncating x first would give -1.
    const int lx = Trunc(b.drawOffsetX + x), ly = Trunc(b.drawOffsetY + y);
    return {lx, ly, lx + b.Width(), ly + b.Height()};
}

ORect OClip::PaintedBounds() const {
    // The first layer with area replaces this empty rectangle whole; null and zero-sized layers
    // are skipped.
    ORect r{PixelX(), PixelY(), PixelX(), PixelY()};
    bool any = false;
    for (const OBitmap* layer : layers) {
        if (!layer || layer->Width() <= 0 || layer->Height() <= 0) continue;
        const ORect l = LayerRect(*layer);
        r = any ? ORect{std::min(r.left, l.left), std::min(r.top, l.top), std::max(r.right, l.right),
                        std::max(r.bottom, l.bottom)}
                : l;
        any = true;
    }
    return r;
}

void OClip::Tick(int t) {
    // A held clip's holder ends it, not a countdown.
    if (lifetime > 0 && !held_) lifetime = std::max(lifetime - t, 0);
    // A parent has no timer of its own: only its current animation receives the time, so the
    // others stay frozen.
    if (frames.empty()) {
        if (!animations.empty() && currentAnim >= 0 && currentAnim < static_cast<int>(animations.size()))
            animations[currentAnim]->Tick(t);
        return;
    }
    accumulator += t;
    // With frameDelay 100, ticks of 40 run the script on the third tick, at 120, and the extra 20
    // is dropped when accumulator returns to 0.
    if (accumulator < frameDelay) return;
    // A child takes its parent's stopped flag before acting and writes it back afterwards, so a
    // stop set on either holds for the pair.
    if (parent) stopped = parent->stopped;

    const int n = static_cast<int>(frames.size());
    if (currentFrame < 0 || currentFrame >= n) currentFrame = 0;
    const OBitmap& entry = *frames[currentFrame];
    const int p = entry.frameArg1, q = entry.frameArg2;
    auto next = [&] {
        // SetFrame maps the index one past the last frame to 0, so advancing wraps.
        if (!stopped && n >= 2) SetFrame(currentFrame + 1);
    };
    switch (entry.frameAction) {
        case kFrameNext:
            next();
            break;
        case kFrameStop:
            stopped = true;
            break;
        case kFrameExpire: {
            // The script comes from a file: it may end only a clip that no one else points at.
            OClip& dying = parent ? *parent : *this;
            if (dying.held_) break;
            dying.lifetime = 0;
            dying.OnExpire();
            break;
        }
        case kFrameGoto:
            if (stopped) break;
            // With a parent and q not -1, q picks the animation and p the frame within it;
            // otherwise p is a frame of this clip.
            if (parent && q != -1)
                parent->SetFrame(p, q);
            else
                SetFrame(p);
            break;
        case kFrameGotoStop:
            // The jump runs even when already stopped; a q of 1000 keeps it within this clip.
            if (parent && q != 1000)
                parent->SetFrame(p, q);
            else
                SetFrame(p);
            stopped = true;
            break;
        case kFrameEvent:
            (parent ? parent : this)->OnFrameEvent(p, q);
            next();
            break;
        default:
            break;
    }
    if (parent) parent->stopped = stopped;
    // Reset after every entry, including unknown actions, so each entry waits a full frameDelay.
    accumulator = 0;
}

void OClip::CloneFrom(const OClip* s) {
    // Null, itself and a mixed source return before Clear, leaving this clip as it was; otherwise
    // Clear keeps the parent link.
    if (!s || s == this) return;
    if (!s->frames.empty() && !s->animations.empty()) return;
    Clear();
    width = s->width;
    height = s->height;
    for (const auto& f : s->frames) {
        auto b = std::make_unique<OBitmap>(*f);
        b->frameAction = f->frameAction;
        b->frameArg1 = f->frameArg1;
        b->frameArg2 = f->frameArg2;
        frames.push_back(std::move(b));
    }
    frameCount = static_cast<int>(frames.size());
    if (!frames.empty()) layers[0] = frames[0].get();
    for (const auto& a : s->animations) {
        // Each child goes through the copy constructor, which clones its frames, and is then
        // parented to this clip.
        auto child = std::make_unique<OClip>(*a);
        child->parent = this;
        animations.push_back(std::move(child));
    }
    animCount = static_cast<int>(animations.size());
    // A clone's frameCount and layer 0 follow the first animation, whereas a load leaves layer 0
    // on the last animation filled.
    if (!animations.empty()) {
        const OClip& first = *animations[0];
        frameCount = static_cast<int>(first.frames.size());
        if (frameCount != 0) layers[0] = first.frames[0].get();
    }
}
