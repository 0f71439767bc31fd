#pragma once
// The splash screen: closes after 7000 ms of ticks or on a left click or key, then builds the music
// playlist, turns the window into the centred game window and shows the game screen.
#include <cstdint>
#include <functional>

#include "engine/screen/engine.h"

class AScrollText;

// The intro's screen and window are this square.
inline constexpr int kIntroSize = 400;

class AIntroWnd : public OEngine {
  public:
    static constexpr uint32_t kShowMs = 7000;
    // Shows wherever the splash leaves the screen uncovered.
    static constexpr uint32_t kBackgroundColor = 0xC8C8C8;

    // A missing or damaged splash shows "File i1.clp not found!!!" (one refused for the picture budget says
    // so instead) and ends the program with 255.
    AIntroWnd(OWindow* window, int x, int y, int width, int height, const char* splashFile = "clp/i1.clp");

    bool Prepare() { return true; }
    bool Show(OEngine** slot) override;
    void Tick(int elapsedMs) override;
    OClipControl* OnLButtonUp(int x, int y) override;
    int OnKeyDown(int key, int mods) override;
    void Close(int result) override;

    // The screen shown when the intro closes (start-up sets the game screen) and the playlist builder.
    OEngine* gameScreen = nullptr;
    std::function<void()> buildPlaylist;
    uint32_t elapsed = 0;
    OClip* splash = nullptr;
    AScrollText* versionLine = nullptr;
};
