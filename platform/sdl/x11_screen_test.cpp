// What the X server says of a window, against what SDL says: in a server of its own (1280 x 1024) with no
// window manager, then with a client that takes the window manager's part.
#include "platform/sdl/x11_screen.h"

#include <gtest/gtest.h>
// After the test framework: the X headers define names it uses.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/sdl/x11_present.h"
#include "platform/sdl/x11_wait.h"

namespace {

class X11Screen : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no X display: " << SDL_GetError();
        window_ = SDL_CreateWindow("x11 screen test", 100, 50, 800, 600, SDL_WINDOW_BORDERLESS);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        SDL_PumpEvents();
    }
    void TearDown() override {
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* window_ = nullptr;
};

TEST_F(X11Screen, TheDesktopFullScreenThatNobodyCarriesOut) {
    EXPECT_FALSE(platform::sdl::WindowManagerRuns(window_));
    ASSERT_EQ(SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP), 0);
    SDL_Rect real{};
    ASSERT_TRUE(platform::sdl::RealWindowRect(window_, real));
    // SDL reports the screen's size; the window is where it was.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 1024);
    EXPECT_EQ(real.x, 100);
    EXPECT_EQ(real.y, 50);
    EXPECT_EQ(real.w, 800);
    EXPECT_EQ(real.h, 600);
    SDL_SetWindowFullscreen(window_, 0);
    // Moved and sized by the program itself, it is where it was put at once.
    SDL_SetWindowPosition(window_, 0, 0);
    SDL_SetWindowSize(window_, 1280, 1024);
    ASSERT_TRUE(platform::sdl::RealWindowRect(window_, real));
    EXPECT_EQ(real.x, 0);
    EXPECT_EQ(real.y, 0);
    EXPECT_EQ(real.w, 1280);
    EXPECT_EQ(real.h, 1024);
}

TEST_F(X11Screen, AWindowManagerIsSeen) {
    Display* manager = XOpenDisplay(nullptr);
    ASSERT_NE(manager, nullptr);
    XSelectInput(manager, DefaultRootWindow(manager), SubstructureRedirectMask);
    XSync(manager, False);
    EXPECT_TRUE(platform::sdl::WindowManagerRuns(window_));
    XCloseDisplay(manager);
    EXPECT_FALSE(platform::sdl::WindowManagerRuns(window_));
}

// Only the part put reaches the window, as it was when put: drawing on the surface right after is not seen.
TEST_F(X11Screen, APutSendsOnlyItsPartAsItWas) {
    // The window's own shared-memory surface, as the game has it (a texture-backed one remakes the window).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    ASSERT_NE(surface, nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window_, &info));
    Display* display = info.info.x11.display;
    const ::Window x11 = info.info.x11.window;
    XWindowAttributes a{};
    for (int i = 0; i < 200 && (XGetWindowAttributes(display, x11, &a), a.map_state != IsViewable); ++i)
        SDL_Delay(10);
    ASSERT_EQ(a.map_state, IsViewable);
    const auto rgb = [surface](int r, int g, int b) { return SDL_MapRGB(surface->format, r, g, b); };
    SDL_FillRect(surface, nullptr, rgb(255, 0, 0));
    const SDL_Rect part{10, 20, 30, 40};
    SDL_FillRect(surface, &part, rgb(0, 255, 0));
    platform::sdl::X11Presenter presenter;
    ASSERT_TRUE(presenter.Put(window_, surface, part));
    SDL_FillRect(surface, nullptr, rgb(0, 0, 255));
    XImage* shown = XGetImage(display, x11, 0, 0, 100, 100, AllPlanes, ZPixmap);
    ASSERT_NE(shown, nullptr);
    const unsigned long green = XGetPixel(shown, 10, 20), greenEnd = XGetPixel(shown, 39, 59);
    const unsigned long outside = XGetPixel(shown, 40, 60), before = XGetPixel(shown, 9, 20);
    const unsigned long greenMask = shown->green_mask;
    XDestroyImage(shown);
    EXPECT_EQ(green, greenMask);
    EXPECT_EQ(greenEnd, green);
    EXPECT_NE(outside, green);
    EXPECT_NE(before, green);
    EXPECT_NE(outside & 0xFFFFFF, 0xFF0000u);
    EXPECT_NE(outside & 0xFFFFFF, 0x0000FFu);
    presenter.Release();
}

// A request made since the last flush reaches the server without a round trip of the caller's: another
// connection sees the window mapped.
TEST_F(X11Screen, AFlushSendsARequestMadeSinceTheLast) {
    Display* own = XOpenDisplay(nullptr);
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(other, nullptr);
    const ::Window w = XCreateSimpleWindow(own, DefaultRootWindow(own), 0, 0, 10, 10, 0, 0, 0);
    // The window must exist at the server before the other connection asks about it: the server orders
    // requests per connection only.
    XSync(own, False);
    platform::sdl::FlushRequests(own);
    // Nothing asked since: no effect, and no harm.
    platform::sdl::FlushRequests(own);
    XMapWindow(own, w);
    platform::sdl::FlushRequests(own);
    XWindowAttributes a{};
    for (int i = 0; i < 200 && (XGetWindowAttributes(other, w, &a), a.map_state != IsViewable); ++i)
        SDL_Delay(10);
    EXPECT_EQ(a.map_state, IsViewable);
    XCloseDisplay(other);
    XCloseDisplay(own);
}

}  // namespace
