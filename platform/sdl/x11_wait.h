#pragma once
#include <SDL.h>

struct _XDisplay;

namespace platform::sdl {

// Sends what Xlib holds for the server, only when a request was made since the last flush through here: a
// flush also reads the connection (two reads when there is nothing), and the idle wait would pay that on
// every tick.
void FlushRequests(_XDisplay* display);

enum class InputWait { Input, Timeout, Unsupported };

// Waits up to ms for the window's X connection to have something to read, without pumping SDL: an idle frame
// tick then costs one wake-up and no request to the server. Input also when the wait was interrupted (the
// caller pumps and finds nothing); Unsupported when the window is not on X.
InputWait WaitForX11Input(SDL_Window* window, int ms);

}  // namespace platform::sdl
