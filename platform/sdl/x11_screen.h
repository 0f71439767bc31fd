#pragma once
#include <SDL.h>

namespace platform::sdl {

// Whether a window manager runs on the window's X screen: only one carries out a full-screen request, and
// it answers requests in its own time. True where the window is not on X (there the system places windows).
bool WindowManagerRuns(SDL_Window* window);

// Where the X server really has the window (root coordinates) and its size, once it has handled every
// request made so far. SDL reports the size it asked for, also when nothing resized the window. False where
// the window is not on X.
bool RealWindowRect(SDL_Window* window, SDL_Rect& rect);

}  // namespace platform::sdl
