#pragma once
// The one way out for errors the program cannot run past (an essential data file missing at start-up): the
// message box, then exit code 255. The process ends without running static destructors, which would
// otherwise tear down objects over half-built screens.
#include <functional>
#include <string>

inline constexpr int kFatalExitCode = 255;

// Replaces what happens after the message: tests record (or throw). When the handler returns, FatalExit
// returns too and its caller gives up. Null restores the default.
using FatalHandler = std::function<void(const std::string& message, int code)>;
void SetFatalHandler(FatalHandler handler);
// Runs on the default path just before the process ends (stopping the music thread, for one).
void SetFatalCleanup(std::function<void()> cleanup);

// Shows the formatted message (cut to 1023 characters) with ShowErrorMessage, then ends the process with
// kFatalExitCode, or hands over to the handler.
void FatalExit(const char* format, ...) __attribute__((format(printf, 1, 2)));
