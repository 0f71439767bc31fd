#include "platform/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

#include "platform/window.h"

namespace platform {
namespace {

XErrorHandler previous = nullptr;
volatile sig_atomic_t displayLost = 0;
// A save is a few kilobytes written and synced: far below this even on a slow disk.
constexpr unsigned kSaveLimitSeconds = 3;

std::function<void()>& LostDisplayHandler() {
    static std::function<void()> handler;
    return handler;
}

int Filter(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previous ? previous(display, error) : 0;
}

extern "C" void EndAfterSaveLimit(int) {
    _exit(1);
}

// A save that waits on a stuck disk or a full pipe must not keep the program from ending.
void LimitSaveTime() {
    struct sigaction sa {};
    sa.sa_handler = EndAfterSaveLimit;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGALRM, &sa, nullptr);
    sigset_t alarmOnly;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    pthread_sigmask(SIG_UNBLOCK, &alarmOnly, nullptr);
    alarm(kSaveLimitSeconds);
}

int EndOnLostDisplay(Display* display) {
    // Lost again while saving: the save reached for the display after all, and nothing more can be done.
    if (displayLost) _exit(1);
    displayLost = 1;
    std::fflush(stdout);
    std::fprintf(stderr, "Error: lost the connection to the display %s\n",
                 display ? DisplayString(display) : "");
    std::fflush(stderr);
    LimitSaveTime();
    // Only the main thread calls X, so the save runs where the game's own code would, between two of its
    // display calls; none of those is made while the rules change the board.
    if (const auto& save = LostDisplayHandler()) save();
    std::fflush(nullptr);
    // Not exit(): the teardown it runs closes SDL, which talks to the dead connection again, and Xlib then
    // waits for a reply for ever.
    std::_Exit(1);
}

}  // namespace

void SetDisplayLostHandler(std::function<void()> handler) {
    LostDisplayHandler() = std::move(handler);
}

namespace sdl {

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

bool DisplayLost() {
    return displayLost != 0;
}

}  // namespace sdl
}  // namespace platform
