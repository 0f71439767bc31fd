#include "platform/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cstdio>
#include <cstdlib>

namespace platform::sdl {
namespace {

XErrorHandler previous = nullptr;

int Filter(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previous ? previous(display, error) : 0;
}

int EndOnLostDisplay(Display* display) {
    std::fflush(stdout);
    std::fprintf(stderr, "Error: lost the connection to the display %s\n",
                 display ? DisplayString(display) : "");
    std::fflush(stderr);
    // Not exit(): the teardown it runs closes SDL, which talks to the dead connection again, and Xlib then
    // waits for a reply for ever. Ending here loses nothing: X is only called from the main thread, never
    // in the middle of a save, and a save replaces the state document whole by a rename anyway.
    std::_Exit(1);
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

void InstallLostDisplayExit() {
    XSetIOErrorHandler(EndOnLostDisplay);
}

}  // namespace platform::sdl
