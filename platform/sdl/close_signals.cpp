/*
 * A SIGHUP or SIGTERM sets a flag, which TakeCloseSignal reads and clears.
 */
#include "platform/sdl/close_signals.h"

#include <signal.h>

#include <initializer_list>

namespace platform::sdl {
namespace {

volatile sig_atomic_t gCloseSignal = 0;

extern "C" void OnCloseSignal(int) {
    gCloseSignal = 1;
}

}  // namespace

void InstallCloseSignalHandlers() {
    // Only the first call installs.
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction sa {};
    sa.sa_handler = OnCloseSignal;
    sigemptyset(&sa.sa_mask);
    // System calls the signal interrupts resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGHUP, SIGTERM}) sigaction(sig, &sa, nullptr);
}

bool TakeCloseSignal() {
    if (!gCloseSignal) return false;
    gCloseSignal = 0;
    return true;
}

}  // namespace platform::sdl
