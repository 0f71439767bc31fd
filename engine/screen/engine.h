#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/clip/clip.h"
#include "engine/controls/clip_control.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/rect.h"

class OWindow;

// One screen: owns its clips, draws them back to front into its back buffer, routes input to its controls
// and stacks over the screen it was shown on.
class OEngine {
  public:
    enum RedrawMode { kRedrawAll = 1, kRedrawDirty = 3 };

    OEngine(OWindow* window, int x, int y, int width, int height);
    OEngine(const OEngine&) = delete;
    OEngine& operator=(const OEngine&) = delete;
    virtual ~OEngine();

    // Empties both lists; with destroy the clips are deleted, else they are handed back, no longer held.
    virtual std::vector<std::unique_ptr<OClip>> RemoveAllClips(bool destroy = true);
    // Takes the clip out of the clip list, and out of the control list when it is a control. Without
    // destroy the clip is handed back, no longer held. Nothing for a clip that is not on this screen.
    virtual std::unique_ptr<OClip> RemoveClip(OClip* clip, bool destroy = true);
    virtual std::unique_ptr<OClip> RemoveControl(OClipControl* control, bool destroy = true);
    // Who ends a clip's life on a screen:
    // - AddClip and AddControl give the clip to the screen alone and hand back nothing. The screen deletes it
    //   when its lifetime runs out at a tick (a countdown or an expire action in its pictures' scripts), on
    //   RemoveClip/RemoveControl/RemoveAllClips with destroy, and with the screen itself.
    // - Add holds the clip for the caller and hands back its pointer: no lifetime and no expire action ends
    //   it. It lives until a caller removes it (RemoveClip/RemoveControl, or RemoveAllClips) or the screen
    //   goes, so a holder must not keep the pointer past either.
    // A clip without frames or animations is refused: AddClip and AddControl delete it; Add returns null and
    // hands the clip back through `refused` when one is given, else deletes it.
    virtual void AddClip(std::unique_ptr<OClip> clip);
    virtual void AddControl(std::unique_ptr<OClipControl> control);
    template <class T>
    T* Add(std::unique_ptr<T> clip, std::unique_ptr<T>* refused = nullptr) {
        static_assert(std::is_base_of_v<OClip, T>);
        if (!Admits(clip.get())) {
            if (refused) *refused = std::move(clip);
            return nullptr;
        }
        T* p = clip.get();
        OClipControl* control = nullptr;
        if constexpr (std::is_base_of_v<OClipControl, T>) control = p;
        Insert(std::move(clip), control, true);
        return p;
    }

    virtual void Tick(int elapsedMs);

    // Window client coordinates. The control returned by a release may have been deleted by OnButtonClick:
    // compare it, never dereference it.
    virtual OClipControl* OnMouseMove(int x, int y);
    virtual OClipControl* OnRButtonDown(int, int) { return nullptr; }
    virtual OClipControl* OnRButtonUp(int, int) { return nullptr; }
    virtual OClipControl* OnLButtonDown(int x, int y);
    virtual OClipControl* OnLButtonUp(int x, int y);
    virtual int OnKeyDown(int key, int mods);
    virtual int OnKeyUp(int, int) { return 0; }
    virtual void OnButtonClick(OClipControl*) {}
    virtual void OnChar(signed char ch, int mods);
    virtual void OnChildClosed(OEngine* /*child*/, int /*result*/) {}
    virtual void OnClipRemoved(OClip*) {}
    // Makes this screen current over the one in the slot. Refused (false) for a null slot and for a screen
    // already below the current one; a screen that is current already is only redrawn.
    virtual bool Show(OEngine** slot);
    virtual void Close(int result);

    void SetRect(int x, int y, int width, int height);
    void SetClipVisible(OClip* clip, bool visible);
    void InvalidateClip(const OClip* clip);
    static void RedrawCoveredScreens(OEngine* screen);
    void RedrawAll();
    void RedrawDirtyRects();
    void SortClipsByDepth();
    static void CollectDirtyRects(OClip* clip, std::vector<ORect>& list);
    // Adds r to the list, absorbing (in one pass) every rectangle that overlaps r as grown so far.
    static void AddRectMerged(std::vector<ORect>& list, ORect r);

    const std::vector<std::unique_ptr<OClip>>& Clips() const { return clips_; }
    const std::vector<OClipControl*>& Controls() const { return controls_; }
    std::vector<ORect>& DirtyRects() { return dirty_; }
    const OBitmap* BackBuffer() const { return backBuffer_.get(); }
    OEngine* Covered() const { return covered_; }
    OEngine** Slot() const { return slot_; }
    OWindow* Window() const { return window_; }

    int redrawMode = kRedrawAll;
    uint32_t backgroundColor = 0;
    int width = 0, height = 0;
    int x = 0, y = 0;
    bool present = true;
    bool leftHeld = false;
    bool skipNextRedraw = false;

  private:
    static bool Admits(const OClip* clip) { return clip && clip->HasPictures(); }
    // Appends an admitted clip (and the control, when given, to the control list).
    void Insert(std::unique_ptr<OClip> clip, OClipControl* control, bool held);
    void Rehover();
    // Takes this screen out of the stack it is in (wherever it stands) without telling anyone.
    void Unlink();
    bool InStackBelow(OEngine* top) const;

    OWindow* window_ = nullptr;
    std::vector<ORect> dirty_;
    std::vector<std::unique_ptr<OClip>> clips_;
    std::vector<OClipControl*> controls_;
    std::unique_ptr<OBitmap> backBuffer_;
    OEngine* covered_ = nullptr;
    OEngine** slot_ = nullptr;
};

// The current screen and the press target: the screen that was current right after the last press.
struct TActiveScreen {
    OEngine* current = nullptr;
    OEngine* pressTarget = nullptr;
};
extern TActiveScreen gActiveScreen;

// The main window's routing of pointer buttons: a press goes to the current screen, which then becomes the
// press target; a release reaches the current screen only while it is the press target.
OClipControl* RouteButtonDown(bool left, int x, int y);
OClipControl* RouteButtonUp(bool left, int x, int y);
