#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/sdl/x11_errors.h"
#include "platform/shell.h"

extern char** environ;

namespace platform {

void ShowMessageBox(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
    std::fflush(stderr);
    // Without a display (or when told so, as the tests do) standard error is the whole report.
    const char* quiet = std::getenv("GLIMMERHOLD_NO_DIALOGS");
    if ((quiet && *quiet && *quiet != '0') || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")))
        return;
    // The save after a lost display tells its failure here; a box would wait on the display that is gone.
    if (sdl::DisplayLost()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
}

bool OpenUrl(const std::string& url) {
    if (url.empty()) return false;
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); error != 0) {
        // A link that does nothing would leave the player guessing; once a run is enough.
        static std::once_flag once;
        std::call_once(once, [&] {
            if (error == ENOENT)
                std::fprintf(stderr,
                             "Cannot open %s: xdg-open was not found. Install xdg-utils to open links.\n",
                             url.c_str());
            else
                std::fprintf(stderr, "Cannot open %s: xdg-open did not start (%s).\n", url.c_str(),
                             std::strerror(error));
            std::fflush(stderr);
        });
        return false;
    }
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace platform
