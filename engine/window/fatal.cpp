/*
 * Ends the program on an unrecoverable error: formats the message, shows it, gives an optional
 * handler and clean-up their turn, then leaves with _Exit.
 */
#include "engine/window/fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/window/window.h"

namespace {

FatalHandler& Handler() {
    // Function-local statics are built on first use, so a handler can be set from any static
    // initializer.
    static FatalHandler handler;
    return handler;
}

std::function<void()>& Cleanup() {
    static std::function<void()> cleanup;
    return cleanup;
}

}  // namespace

void SetFatalHandler(FatalHandler handler) {
    Handler() = std::move(handler);
}
void SetFatalCleanup(std::function<void()> cleanup) {
    Cleanup() = std::move(cleanup);
}

void FatalExit(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Passed through "%s" so a '%' in the formatted text is not read as a conversion a second
    // time.
    ShowErrorMessage("%s", text);
    // Works on a copy, so a handler that replaces itself or throws does not destroy the function
    // while it runs.
    if (const FatalHandler handler = Handler()) handler(text, kFatalExitCode);
    if (const std::function<void()> cleanup = Cleanup()) cleanup();
    // _Exit does not flush stdio, so pending output is written here first.
    std::fflush(nullptr);
    std::_Exit(kFatalExitCode);
}
