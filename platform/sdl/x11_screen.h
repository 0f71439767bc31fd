#pragma once
#include <SDL.h>

namespace platform::sdl {

// Whether a window manager runs on the window's X screen: only one carries out a full-screen request, and
// it answers requests in its own time. True where the window is not on X (there the system places windows).
bool WindowManagerRuns(SDL_Window* window);

// On a press of a button on the window (an X event SDL passed on), gives it the keyboard where no window
// manager runs to do so: without one the focus stays where the last program left it, often nowhere once that
// program's window is gone. Where a window manager runs the focus is its business.
void TakeFocusOnPress(SDL_Window* window, const SDL_Event& ev);

// Where the X server really has the window (root coordinates) and its size, once it has handled every
// request made so far. SDL reports the size it asked for, also when nothing resized the window. False where
// the window is not on X.
bool RealWindowRect(SDL_Window* window, SDL_Rect& rect);

}  // namespace platform::sdl
