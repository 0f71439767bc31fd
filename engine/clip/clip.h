#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/clip/clip_format.h"  // the frame-script actions
#include "engine/graphics/bitmap.h"
#include "engine/graphics/rect.h"

// Where and how a clip's current image was last drawn; kept by the screen's redraw.
struct TRedrawRecord {
    int x = 0, y = 0, w = 0, h = 0;  // the current image (layer 0)
    ORect bounds;                    // everything the clip painted: every layer, overlays included
    bool visible = false;
    bool stale = false;  // an owner changed what a layer shows since (OClip::Repaint)
    int signature = 0;
};

// A sprite: frames (bitmaps carrying their script entries) or child animations, never both.
//
// Its life is its owner's. On a screen (OEngine) that is the screen, and how the clip was added decides who
// may end it: one added with OEngine::AddClip/AddControl is the screen's alone, and its lifetime or an expire
// action in its scripts ends it at the screen's tick; one added with OEngine::Add is held for the caller
// that got its pointer, and only a removal from the screen (or the screen's end) ends it. Off a screen, the
// lifetime and the expire action only set the field; nothing deletes the clip for them.
class OClip {
  public:
    OClip();
    OClip(const OClip& source);
    OClip& operator=(const OClip&) = delete;
    virtual ~OClip();

    // Replaces the content with a clip file's. False on any fault, and the clip is left empty. Its pictures
    // are charged to the current picture budget under the path; a file refused for the budget is said so in
    // a line on standard error.
    virtual bool LoadFromFile(const char* path);
    // The same from bytes in memory (the file reader and the fuzzer use it).
    virtual bool LoadFromMemory(const uint8_t* bytes, size_t size);
    // Shares the source's pixels. Refuses a source with both frames and animations, and itself.
    virtual void CloneFrom(const OClip* source);
    virtual void OnFrameEvent(int /*arg1*/, int /*arg2*/) {}
    virtual void OnExpire() {}
    virtual void Tick(int elapsedMs);
    virtual void OnFrameChanged() {}

    void Reset();
    // Empties frames, animations and layers, then resets; the two always go together so that layer 0 exists.
    void Clear();
    void AddFrame(std::unique_ptr<OBitmap> bitmap);
    OClip* AddAnimation();
    void SetFrameScript(int action, int arg1, int arg2, int frame, int anim);
    void SetFrame(int frame, int anim = -1);
    void SetColorKeyAll(int64_t c);

    bool HasPictures() const { return !frames.empty() || !animations.empty(); }
    // Layer 0, the current image (may be null).
    OBitmap* Current() const { return layers.empty() ? nullptr : layers[0]; }
    // Animation index * 1000 + frame for a clip with animations, else the frame index.
    int FrameSignature() const;
    // The position truncated toward zero (bounded for any position an owner may set).
    int PixelX() const;
    int PixelY() const;
    // Where a layer lands on the screen: the clip's position plus the layer's draw offset, summed in floating
    // point and truncated toward zero.
    ORect LayerRect(const OBitmap& layer) const;
    // Everything the clip paints: the union of its layers' rectangles, overlays beyond the current image
    // (an edit field's text and cursor) and layers shown without one included. Empty, at the clip's
    // position, when no layer has an area.
    ORect PaintedBounds() const;
    // An owner changed what a layer shows, or which layers there are: the screen's next dirty redraw
    // repaints what the clip painted before and what it paints now.
    void Repaint() { drawn.stale = true; }
    // On a screen that holds it for a caller (OEngine::Add): its lifetime does not count down, and its
    // pictures' expire action does nothing.
    bool Held() const { return held_; }
    // Picture n of a control: animation n at its first frame.
    void ShowPicture(int n) { SetFrame(0, n); }

    int width = 0, height = 0;
    double x = 0, y = 0, z = 0;
    int currentFrame = 0, frameCount = 0;
    int currentAnim = 0, animCount = 0;
    bool visible = true;
    bool stopped = false;
    std::vector<std::unique_ptr<OBitmap>> frames;
    std::vector<std::unique_ptr<OClip>> animations;
    OClip* parent = nullptr;
    std::vector<OBitmap*> layers;
    int lifetime = -1;
    int frameDelay = 100;
    TRedrawRecord drawn;
    int accumulator = 0;

  protected:
    // Empties without resetting; only for Clear and the destructor.
    void ClearAll();

  private:
    friend class OEngine;  // the only one that sets it, as it adds and removes the clip
    // Not content: reset, clear and loads leave it, and copies do not take it.
    bool held_ = false;
};
