#include "platform/sdl/x11_errors.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>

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

}  // namespace
