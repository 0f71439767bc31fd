/*
 * Finds the folder holding the running program's executable and makes it the current directory,
 * unless a marker file already sits in the current one. Any failure gives an empty path or false.
 */
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/win32/win32_backend.h"

namespace win32 {

std::filesystem::path ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    // Long paths: grow until the name fits (the system cuts it to the buffer otherwise).
    while (path.size() <= 32768) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        // A result equal to the buffer size means the name was cut, so the buffer doubles.
        if (n < path.size()) {
            path.resize(n);
            return std::filesystem::path(path).parent_path();
        }
        path.resize(path.size() * 2);
    }
    return {};
}

bool UseProgramFolderWithout(const char* marker) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(marker, ec)) return false;
    const std::filesystem::path folder = ProgramFolder();
    if (folder.empty()) return false;
    std::filesystem::current_path(folder, ec);
    return !ec;
}

}  // namespace win32
