/*
 * Turns the X pointer events SDL forwards into screen positions; EnableX11Events must run first,
 * or SDL never delivers the SDL_SYSWMEVENT events that X11PointerOnScreen reads.
 */
#include "platform/sdl/x11_pointer.h"

#include <SDL_syswm.h>

namespace platform::sdl {

void EnableX11Events() {
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool X11PointerOnScreen(const SDL_Event& ev, int& x, int& y) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (ev.type != SDL_SYSWMEVENT || !ev.syswm.msg || ev.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& xe = ev.syswm.msg->msg.x11.event;
    // Each handled type carries root coordinates, which stay correct while the window itself
    // moves; x and y are left untouched whenever the result is false.
    switch (xe.type) {
        case MotionNotify:
            x = xe.xmotion.x_root, y = xe.xmotion.y_root;
            return true;
        case ButtonPress:
        case ButtonRelease:
            x = xe.xbutton.x_root, y = xe.xbutton.y_root;
            return true;
        case EnterNotify:
            x = xe.xcrossing.x_root, y = xe.xcrossing.y_root;
            return true;
        default:
            return false;
    }
#else
    (void)ev, (void)x, (void)y;
    return false;
#endif
}

}  // namespace platform::sdl
