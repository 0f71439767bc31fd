/*
 * Each handler forwards to gActiveScreen.current when there is one, so input, ticks and paints
 * reach only the topmost screen. Button presses and releases go through RouteButtonDown and
 * RouteButtonUp, with true for the left button and false for the right. The music rule runs on
 * every tick, before the screen's own tick.
 */
#include "app/main_window.h"

#include "app/app_globals.h"
#include "engine/screen/engine.h"
#include "engine/sound/music.h"
#include "toolkit/sound_hooks.h"

OMainWindow gMainWindow;

// Stops on every background tick, not only when focus is lost; starts a track only when nothing
// has been requested yet and music is on, so a standing request is never restarted.
void ApplyMusicFocusRule(bool foreground, bool musicEnabled, ASoundSystem& audio) {
    if (!foreground)
        audio.StopMusic();
    else if (!audio.MusicPlayRequested() && musicEnabled)
        audio.PlayMusic(OMusic::kRandomTrack);
}

// No screen is current before the intro is shown, nor for a moment while it closes: every forward checks.

void OMainWindow::OnTick(int32_t elapsedMs) {
    ApplyMusicFocusRule(IsForeground(), gMusicEnabled != 0, SoundSystem());
    if (OEngine* s = gActiveScreen.current) s->Tick(elapsedMs);
}

void OMainWindow::OnPaint() {
    OEngine* s = gActiveScreen.current;
    if (!s) return;
    // Covered screens are drawn before the current one, so a dialog smaller than the game screen
    // is painted over the game rather than over stale pixels.
    OEngine::RedrawCoveredScreens(s);
    s->RedrawAll();
}

void OMainWindow::OnMouseMove(int x, int y) {
    if (OEngine* s = gActiveScreen.current) s->OnMouseMove(x, y);
}

void OMainWindow::OnLButtonDown(int x, int y) {
    RouteButtonDown(true, x, y);
}
void OMainWindow::OnRButtonDown(int x, int y) {
    RouteButtonDown(false, x, y);
}
void OMainWindow::OnLButtonUp(int x, int y) {
    RouteButtonUp(true, x, y);
}
void OMainWindow::OnRButtonUp(int x, int y) {
    RouteButtonUp(false, x, y);
}

void OMainWindow::OnKeyDown(int key, int mods) {
    if (OEngine* s = gActiveScreen.current) s->OnKeyDown(key, mods);
}

void OMainWindow::OnKeyUp(int key, int mods) {
    if (OEngine* s = gActiveScreen.current) s->OnKeyUp(key, mods);
}

void OMainWindow::OnChar(signed char ch, int mods) {
    if (OEngine* s = gActiveScreen.current) s->OnChar(ch, mods);
}
