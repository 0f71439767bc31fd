#pragma once
// The one way out for errors the program cannot run past (an essential data file missing at start-up): the
// message box, then exit code 255. The process ends without running static destructors, which would
// otherwise tear down objects over half-built screens.
#include <functional>
#include <string>

inline constexpr int kFatalExitCode = 255;

// Sees the message and the code before the process ends: a test's handler records them and may end the
// call its own way (throw); when it returns, the process ends as it would without one. Null restores
// the default.
using FatalHandler = std::function<void(const std::string& message, int code)>;
void SetFatalHandler(FatalHandler handler);
// Runs on the default path just before the process ends (stopping the music thread, for one).
void SetFatalCleanup(std::function<void()> cleanup);

// Shows the formatted message (cut to 1023 characters) with ShowErrorMessage, hands it to the handler if one
// is set, then runs the clean-up and ends the process with kFatalExitCode.
[[noreturn]] void FatalExit(const char* format, ...) __attribute__((format(printf, 1, 2)));
