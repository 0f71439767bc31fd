#include "platform/sdl/x11_errors.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<int> passedOn;  // request codes of the errors that reached the earlier handler

int Record(Display*, XErrorEvent* error) {
    passedOn.push_back(error->request_code);
    return 0;
}

TEST(X11ErrorFilter, DropsOnlyASendToAGoneWindow) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) GTEST_SKIP() << "no X display";
    XSetErrorHandler(Record);
    platform::sdl::InstallLateWindowErrorFilter();

    const ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(d, w);
    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = w;
    wake.xclient.format = 32;
    XSendEvent(d, w, False, NoEventMask, &wake);
    XSync(d, False);
    EXPECT_TRUE(passedOn.empty());

    // Any other failure still goes to the handler that was there before.
    XMapWindow(d, w);
    XSync(d, False);
    ASSERT_EQ(passedOn.size(), 1u);
    EXPECT_EQ(passedOn[0], X_MapWindow);
    XCloseDisplay(d);
}

// The connection lost under a running program: it ends with status 1 and says so, and nothing registered
// to run at exit runs (there SDL would talk to the dead connection and hang).
TEST(X11LostDisplay, EndsAtOnceWithStatusOne) {
    Display* probe = XOpenDisplay(nullptr);
    if (!probe) GTEST_SKIP() << "no X display";
    const std::string name = DisplayString(probe);
    XCloseDisplay(probe);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit([] { _exit(2); });
            platform::sdl::InstallLostDisplayExit();
            Display* d = XOpenDisplay(nullptr);
            if (!d) _exit(3);
            shutdown(ConnectionNumber(d), SHUT_RDWR);
            XSync(d, False);
            _exit(4);
        },
        testing::ExitedWithCode(1), "^Error: lost the connection to the display " + name + "\n$");
}

}  // namespace
