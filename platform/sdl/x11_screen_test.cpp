// What the X server says of a window, against what SDL says: in a server of its own (1280 x 1024) with no
// window manager, then with a client that takes the window manager's part.
#include "platform/sdl/x11_screen.h"

#include <gtest/gtest.h>
// After the test framework: the X headers define names it uses.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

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
