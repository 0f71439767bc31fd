#pragma once

namespace platform::sdl {

// SIGTERM, and SIGHUP from closing the terminal that started the game, are taken as a close request, so the
// game ends through its shutdown save instead of being killed. Installed before SDL's own subsystems start
// (SDL then leaves these signals alone), whether or not a sound device opens.
void InstallCloseSignalHandlers();

// True once after such a signal arrived.
bool TakeCloseSignal();

}  // namespace platform::sdl
