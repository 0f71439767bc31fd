#pragma once
// The program's one window: it hands ticks, input and repaints to the current screen, lets music play only
// while it is in the foreground, and builds and frees every screen at start-up and shutdown.
#include <cstdint>
#include <memory>

#include "app/dialogs/intro_wnd.h"
#include "engine/window/window.h"

class ASoundSystem;
class TScreens;

class OMainWindow : public OWindow {
  public:
    OMainWindow();
    ~OMainWindow() override;

    bool OnCreate() override;
    void OnDestroy() override;
    void OnTick(int32_t elapsedMs) override;
    void OnPaint() override;
    void OnMouseMove(int x, int y) override;
    void OnLButtonDown(int x, int y) override;
    void OnRButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    void OnKeyDown(int key, int mods) override;
    void OnKeyUp(int key, int mods) override;
    void OnChar(signed char ch, int mods) override;
    // The double-click press is left to OWindow on purpose: it reaches no screen, so a double click clicks
    // once.

  private:
    // What a close saves: the options, the scores and the game in play (the one a demonstration interrupted).
    // Touches no window or display service.
    void SaveState();

    // Every screen from start-up to shutdown; null otherwise.
    std::unique_ptr<TScreens> screens_;
};

extern OMainWindow gMainWindow;

// In the foreground with no play request standing and music on: a random track. In the background: a
// stop, on every tick.
void ApplyMusicFocusRule(bool foreground, bool musicEnabled, ASoundSystem& audio);

// Where the window first stands, centred on the desktop at the intro's size.
inline int IntroWindowOrigin(int screenExtent) {
    return (screenExtent - kIntroSize) / 2;
}
