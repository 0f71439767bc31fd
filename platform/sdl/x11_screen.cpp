#include "platform/sdl/x11_screen.h"

#include <SDL_syswm.h>

namespace platform::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

bool X11Window(SDL_Window* window, Display*& display, ::Window& x11) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    x11 = info.info.x11.window;
    return display && x11;
}

}  // namespace

bool WindowManagerRuns(SDL_Window* window) {
    Display* display = nullptr;
    ::Window x11 = 0;
    if (!X11Window(window, display, x11)) return true;
    XWindowAttributes own, root;
    if (!XGetWindowAttributes(display, x11, &own) || !XGetWindowAttributes(display, own.root, &root))
        return true;
    // Only one client can redirect the root's children's configuration: the window manager.
    return (root.all_event_masks & SubstructureRedirectMask) != 0;
}

bool RealWindowRect(SDL_Window* window, SDL_Rect& rect) {
    Display* display = nullptr;
    ::Window x11 = 0;
    if (!X11Window(window, display, x11)) return false;
    XSync(display, False);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, x11, &attributes)) return false;
    int x = 0, y = 0;
    ::Window child = 0;
    if (!XTranslateCoordinates(display, x11, attributes.root, 0, 0, &x, &y, &child)) return false;
    rect = SDL_Rect{x, y, attributes.width, attributes.height};
    return true;
}

void TakeFocusOnPress(SDL_Window* window, const SDL_Event& ev) {
    if (ev.type != SDL_SYSWMEVENT || !ev.syswm.msg || ev.syswm.msg->subsystem != SDL_SYSWM_X11) return;
    const XEvent& xe = ev.syswm.msg->msg.x11.event;
    Display* display = nullptr;
    ::Window x11 = 0;
    if (xe.type != ButtonPress || !X11Window(window, display, x11) || xe.xbutton.window != x11) return;
    ::Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == x11 || WindowManagerRuns(window)) return;
    // The click's own time, so that a later focus change by anyone else is not undone. When the window goes,
    // the keyboard follows the pointer again instead of going nowhere.
    XSetInputFocus(display, x11, RevertToPointerRoot, xe.xbutton.time);
}

#else

void TakeFocusOnPress(SDL_Window*, const SDL_Event&) {}

bool WindowManagerRuns(SDL_Window*) {
    return true;
}

bool RealWindowRect(SDL_Window*, SDL_Rect&) {
    return false;
}

#endif

}  // namespace platform::sdl
