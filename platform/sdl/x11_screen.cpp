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

// The window named by a window's _NET_SUPPORTING_WM_CHECK property; 0 when it has none.
::Window CheckWindow(Display* display, ::Window of, Atom check) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window named = 0;
    if (XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (type == XA_WINDOW && format == 32 && count == 1)
            named = static_cast<::Window>(*reinterpret_cast<long*>(data));
        XFree(data);
    }
    return named;
}

bool IsChildOf(Display* display, ::Window parent, ::Window child) {
    ::Window root = 0, up = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &n)) return false;
    bool found = false;
    for (unsigned int i = 0; i < n && !found; ++i) found = children[i] == child;
    if (children) XFree(children);
    return found;
}

}  // namespace

bool WindowManagerRuns(SDL_Window* window) {
    Display* display = nullptr;
    ::Window x11 = 0;
    if (!X11Window(window, display, x11)) return true;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, x11, &attributes)) return true;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const ::Window named = CheckWindow(display, attributes.root, check);
    // A window manager that has gone leaves the root's property behind, naming a window that is gone too; it
    // is looked for among the root's children first, since asking a gone window is an X error.
    return named && IsChildOf(display, attributes.root, named) && CheckWindow(display, named, check) == named;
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

#else

bool WindowManagerRuns(SDL_Window*) {
    return true;
}

bool RealWindowRect(SDL_Window*, SDL_Rect&) {
    return false;
}

#endif

}  // namespace platform::sdl
