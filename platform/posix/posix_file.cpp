/*
 * POSIX file helpers: flush a stdio stream and sync it to disk, open only regular files for
 * reading, create a file only where none exists, and sync a folder.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_sync.h"

namespace platform {

bool SyncFile(std::FILE* file) {
    // The stdio buffer goes to the descriptor first, or fsync would miss what it still holds.
    if (std::fflush(file) != 0) return false;
    return ::fsync(::fileno(file)) == 0;
}

std::FILE* OpenRegularFile(const std::filesystem::path& path) {
    // Without O_NONBLOCK the open of a FIFO waits for a writer that never comes; a terminal named here must
    // not become the game's.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    // fstat on the opened descriptor tests the very file that was opened, turning away FIFOs,
    // devices and folders.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // Reads then block normally.
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "rb");
    // The descriptor is closed so a failed fdopen leaks nothing.
    if (!f) ::close(fd);
    return f;
}

std::FILE* CreateNewFile(const std::filesystem::path& path) {
    // O_EXCL fails when the path exists; the umask trims 0666.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) ::close(fd);
    return f;
}

bool SyncFolder(const std::filesystem::path& folder) {
    // An empty path means the current folder.
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace platform
