#pragma once
#include <SDL.h>

#include <memory>

namespace platform::sdl {

// Sends a part of a window's own surface to its X window as plain image data, without waiting for the
// server: SDL's own update ends every present with a round trip, and so wakes the caller a second time per
// frame. The data is copied out before Put returns, so the surface may be drawn on at once.
class X11Presenter {
  public:
    X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;
    ~X11Presenter();

    // False where the window is not on X or the surface's pixels are not the window's own format: the
    // caller then presents through SDL.
    bool Put(SDL_Window* window, SDL_Surface* surface, const SDL_Rect& r);
    // Frees the X resources; before the window goes.
    void Release();

  private:
    bool Prepare(SDL_Window* window, SDL_Surface* surface);

    struct State;
    std::unique_ptr<State> state_;
    SDL_Surface* surface_ = nullptr;
    int w_ = 0, h_ = 0;
    void* display_ = nullptr;
    unsigned long window_ = 0;
    bool unsupported_ = false;
};

}  // namespace platform::sdl
