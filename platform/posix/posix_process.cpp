#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process.h"

namespace platform {

uint32_t CurrentProcessId() {
    return static_cast<uint32_t>(::getpid());
}

bool ProcessRunning(uint32_t pid) {
    // Ids past pid_t's range (another system's) never name a process here; 0 and -1 would mean groups.
    if (pid == 0 || pid > 0x7FFFFFFFu) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace platform
