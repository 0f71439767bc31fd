#pragma once

namespace platform::sdl {

// Installs, once and before SDL opens its X connections, an X error handler that drops the one error a clean
// shutdown can raise: SDL wakes a waiting event loop by sending an event to our window on a second
// connection, and when the window is destroyed before the server handles that send, the send fails with
// BadWindow. Xlib's default handler would end the process with status 1. Every other error goes on to the
// handler that was there before.
void InstallLateWindowErrorFilter();

// Makes a lost X connection (the server ended or went away) end the process with status 1 and a line on
// standard error that says so, after the save set with platform::SetDisplayLostHandler (cut short after a
// few seconds), without the teardown that would talk to the dead connection. SDL leaves this handler alone
// from start-up to its end.
void InstallLostDisplayExit();

// True once the connection was lost: from then on nothing may open a window or a message box.
bool DisplayLost();

}  // namespace platform::sdl
