// Message boxes and the browser through the shell.
#include "platform/win32/win32_backend.h"
// After windows.h.
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/shell.h"

namespace win32 {

// Only web and mail addresses: the shell would run a program or open a file named by anything else.
bool IsWebAddress(const std::string& url) {
    if (url.find('\0') != std::string::npos) return false;
    for (const char* scheme : {"http://", "https://", "mailto:"})
        if (_strnicmp(url.c_str(), scheme, std::strlen(scheme)) == 0) return true;
    return false;
}

}  // namespace win32

namespace platform {

void ShowMessageBox(const std::string& text, const std::string& caption) {
    std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
    std::fflush(stderr);
    // Test runs set this, so nothing waits for a click.
    const char* quiet = std::getenv("GLIMMERHOLD_NO_DIALOGS");
    if (quiet && *quiet && *quiet != '0') return;
    MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_TASKMODAL);
}

bool OpenUrl(const std::string& url) {
    if (!win32::IsWebAddress(url)) return false;
    // ShellExecute tells success by a value above 32.
    return reinterpret_cast<intptr_t>(
               ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED)) > 32;
}

}  // namespace platform
