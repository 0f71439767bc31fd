#pragma once
#include <SDL.h>

namespace platform::sdl {

// Asks SDL to pass on the X events themselves, so that the pointer can be read from them.
void EnableX11Events();

// The pointer's place on the screen from an X pointer event that SDL passed on. SDL's own motion events are
// relative to the window and dropped when they repeat the last place, which they do when a drag moves the
// window under the pointer. False for any other event.
bool X11PointerOnScreen(const SDL_Event& ev, int& x, int& y);

}  // namespace platform::sdl
