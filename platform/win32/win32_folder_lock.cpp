#include <windows.h>

#include <cstdio>
#include <cwctype>
#include <string>

#include "platform/folder_lock.h"

namespace platform {

// A named mutex per folder, in the session's namespace: the kernel removes it with the last handle, and its
// mere existence is the hold (it is never waited on). Its name is a hash of the folder's full path, as
// Windows compares paths (case-insensitively), which is shorter than a name may be and holds no backslash.
FolderLock::FolderLock(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path full =
        std::filesystem::weakly_canonical(std::filesystem::absolute(folder, ec), ec);
    if (ec || !std::filesystem::is_directory(full, ec)) return;
    uint64_t hash = 14695981039346656037ull;
    for (wchar_t c : full.wstring()) {
        if (c == L'/') c = L'\\';
        hash = (hash ^ static_cast<uint64_t>(::towlower(c))) * 1099511628211ull;
    }
    char name[64];
    std::snprintf(name, sizeof name, "Local\\glimmerhold-folder-%016llx",
                  static_cast<unsigned long long>(hash));
    HANDLE mutex = ::CreateMutexA(nullptr, FALSE, name);
    if (!mutex) {
        if (::GetLastError() == ERROR_ACCESS_DENIED) state_ = State::Busy;
        return;
    }
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mutex);
        state_ = State::Busy;
        return;
    }
    handle_ = reinterpret_cast<intptr_t>(mutex);
    state_ = State::Held;
}

FolderLock::~FolderLock() {
    if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace platform
