#include "platform/sdl/x11_errors.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/window.h"

namespace {

// An X server resets when its last client leaves, and drops a connection that arrives meanwhile: a test that
// closed its display and then (or its death-test child) opened one again would find none now and then. One
// connection held for the whole run keeps the server from resetting.
class ServerHeld : public testing::Environment {
  public:
    void SetUp() override { held_ = XOpenDisplay(nullptr); }
    void TearDown() override {
        if (held_) XCloseDisplay(held_);
        held_ = nullptr;
    }

  private:
    Display* held_ = nullptr;
};
testing::Environment* const kServerHeld = testing::AddGlobalTestEnvironment(new ServerHeld);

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

// Loses the connection of a display of its own, with the lost-display exit in place.
[[noreturn]] void LoseConnection() {
    std::atexit([] { _exit(2); });
    platform::sdl::InstallLostDisplayExit();
    Display* d = XOpenDisplay(nullptr);
    if (!d) _exit(3);
    shutdown(ConnectionNumber(d), SHUT_RDWR);
    XSync(d, False);
    _exit(4);
}

std::string LostLine() {
    Display* probe = XOpenDisplay(nullptr);
    if (!probe) return {};
    const std::string line =
        "Error: lost the connection to the display " + std::string(DisplayString(probe)) + "\n";
    XCloseDisplay(probe);
    return line;
}

// The connection lost under a running program: it ends with status 1 and says so, and nothing registered
// to run at exit runs (there SDL would talk to the dead connection and hang).
TEST(X11LostDisplay, EndsAtOnceWithStatusOne) {
    const std::string line = LostLine();
    if (line.empty()) GTEST_SKIP() << "no X display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LoseConnection(), testing::ExitedWithCode(1), "^" + line + "$");
}

// The handler the program set runs first, knowing that no message box may open any more; one that never
// returns does not keep the program from ending.
TEST(X11LostDisplay, SavesFirstAndEndsAlsoWhenTheSaveHangs) {
    const std::string line = LostLine();
    if (line.empty()) GTEST_SKIP() << "no X display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::SetDisplayLostHandler([] {
                std::fprintf(stderr, "saved%s\n", platform::sdl::DisplayLost() ? ", display lost" : "");
            });
            LoseConnection();
        },
        testing::ExitedWithCode(1), "^" + line + "saved, display lost\n$");
    EXPECT_EXIT(
        {
            platform::SetDisplayLostHandler([] {
                for (;;) pause();
            });
            LoseConnection();
        },
        testing::ExitedWithCode(1), "^" + line + "$");
}

}  // namespace
