#include <windows.h>

#include "platform/process.h"

namespace platform {

uint32_t CurrentProcessId() {
    return static_cast<uint32_t>(::GetCurrentProcessId());
}

bool ProcessRunning(uint32_t pid) {
    if (pid == 0) return false;
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    // Another user's process may refuse to be opened: it runs all the same.
    if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

}  // namespace platform
