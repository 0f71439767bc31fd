#include "platform/sdl/x11_present.h"

#include "platform/sdl/x11_wait.h"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

#include <algorithm>

namespace platform::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)

struct X11Presenter::State {
    Display* display = nullptr;
    ::Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
};

X11Presenter::X11Presenter() = default;
X11Presenter::~X11Presenter() {
    Release();
}

void X11Presenter::Release() {
    if (state_) {
        if (state_->image) {
            // The pixels are the surface's: only the header is ours.
            state_->image->data = nullptr;
            XDestroyImage(state_->image);
        }
        if (state_->gc) XFreeGC(state_->display, state_->gc);
    }
    state_.reset();
    surface_ = nullptr;
    w_ = h_ = 0;
    display_ = nullptr;
    window_ = 0;
}

bool X11Presenter::Prepare(SDL_Window* window, SDL_Surface* surface) {
    // Read from SDL's own record (no request): a window that SDL made again has another id.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        Release();
        unsupported_ = true;
        return false;
    }
    Display* display = info.info.x11.display;
    const ::Window x11 = info.info.x11.window;
    if (surface == surface_ && surface->w == w_ && surface->h == h_ && display == display_ && x11 == window_)
        return state_ != nullptr;
    Release();
    // Asked once per surface and window: a refusal stands until one of them changes.
    surface_ = surface;
    w_ = surface->w, h_ = surface->h;
    display_ = display, window_ = x11;
    XWindowAttributes a;
    if (!display || !x11 || !XGetWindowAttributes(display, x11, &a) || !a.visual) return false;
    const SDL_PixelFormat& f = *surface->format;
    XImage* image = XCreateImage(display, a.visual, static_cast<unsigned>(a.depth), ZPixmap, 0,
                                 static_cast<char*>(surface->pixels), static_cast<unsigned>(surface->w),
                                 static_cast<unsigned>(surface->h), 32, surface->pitch);
    if (!image) return false;
    // Only pixels laid out exactly as the window's visual wants them can go as they are.
    if (image->bits_per_pixel != f.BitsPerPixel || image->bytes_per_line != surface->pitch ||
        image->red_mask != f.Rmask || image->green_mask != f.Gmask || image->blue_mask != f.Bmask ||
        image->byte_order != (SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst)) {
        image->data = nullptr;
        XDestroyImage(image);
        return false;
    }
    state_ = std::make_unique<State>(State{display, x11, XCreateGC(display, x11, 0, nullptr), image});
    return true;
}

bool X11Presenter::Put(SDL_Window* window, SDL_Surface* surface, const SDL_Rect& r) {
    if (unsupported_ || !surface || !surface->pixels || !Prepare(window, surface)) return false;
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, surface->w), y1 = std::min(r.y + r.h, surface->h);
    if (x0 >= x1 || y0 >= y1) return true;
    State& s = *state_;
    // The image header must point at the pixels as they are now (SDL may lock or move them).
    s.image->data = static_cast<char*>(surface->pixels);
    XPutImage(s.display, s.window, s.gc, s.image, x0, y0, x0, y0, static_cast<unsigned>(x1 - x0),
              static_cast<unsigned>(y1 - y0));
    FlushRequests(s.display);
    return true;
}

#else

struct X11Presenter::State {};
X11Presenter::X11Presenter() = default;
X11Presenter::~X11Presenter() = default;
void X11Presenter::Release() {}
bool X11Presenter::Prepare(SDL_Window*, SDL_Surface*) {
    return false;
}
bool X11Presenter::Put(SDL_Window*, SDL_Surface*, const SDL_Rect&) {
    return false;
}

#endif

}  // namespace platform::sdl
