#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

void OpenUrl(const std::string& url) {
    if (url.empty()) return;
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return;
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace platform
