// Takes the keyboard with a window of its own, as programs do where no window manager runs, and ends with
// it: the X server then gives the focus to nobody. Ends 0 once that is done, 1 without a display.
#include <X11/Xlib.h>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 50, 50, 0, 0, 0);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    XEvent ev;
    do XNextEvent(display, &ev);
    while (ev.type != MapNotify);
    XSetInputFocus(display, window, RevertToNone, CurrentTime);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
