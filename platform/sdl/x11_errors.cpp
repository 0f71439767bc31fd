#include "platform/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace platform::sdl {
namespace {

XErrorHandler previous = nullptr;

int Filter(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previous ? previous(display, error) : 0;
}

}  // namespace

void InstallLateWindowErrorFilter() {
    static const bool installed = [] {
        // SDL keeps the handler it finds at start-up and puts it back before closing its connections, so
        // this one has to be in place first.
        previous = XSetErrorHandler(Filter);
        return true;
    }();
    (void)installed;
}

}  // namespace platform::sdl
