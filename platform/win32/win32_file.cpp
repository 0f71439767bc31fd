#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "platform/file_sync.h"

namespace platform {

bool SyncFile(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
    return ::_commit(::_fileno(file)) == 0;  // FlushFileBuffers underneath
}

std::FILE* OpenRegularFile(const std::filesystem::path& path) {
    std::FILE* f = ::_wfopen(path.c_str(), L"rb");
    if (!f) return nullptr;
    struct _stat64 st {};
    if (::_fstat64(::_fileno(f), &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

std::FILE* CreateNewFile(const std::filesystem::path& path) {
    const int fd = ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* f = ::_fdopen(fd, "wb");
    if (!f) ::_close(fd);
    return f;
}

// The file system keeps the folder's entries in its own journal; there is nothing to flush.
bool SyncFolder(const std::filesystem::path&) {
    return true;
}

}  // namespace platform
