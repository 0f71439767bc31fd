#include "platform/sdl/x11_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace platform::sdl {

void FlushRequests(_XDisplay* display) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // The number the next request will have: unchanged means nothing was asked since the last flush here.
    static Display* flushedDisplay = nullptr;
    static unsigned long flushedAt = 0;
    if (!display || (display == flushedDisplay && NextRequest(display) == flushedAt)) return;
    XFlush(display);
    flushedDisplay = display;
    flushedAt = NextRequest(display);
#else
    (void)display;
#endif
}

InputWait WaitForX11Input(SDL_Window* window, int ms) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return InputWait::Unsupported;
    Display* display = info.info.x11.display;
    // Events Xlib has already read would not wake the poll.
    if (XEventsQueued(display, QueuedAlready) > 0) return InputWait::Input;
    FlushRequests(display);
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    const int ready = poll(&fd, 1, ms);
    if (ready == 0) return InputWait::Timeout;
    // A broken connection would wake this at once on every pass: leave it to SDL's own wait and error path.
    if (ready < 0 || (fd.revents & (POLLERR | POLLHUP | POLLNVAL))) return InputWait::Unsupported;
    return InputWait::Input;
#else
    (void)window, (void)ms;
    return InputWait::Unsupported;
#endif
}

}  // namespace platform::sdl
