#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/folder_lock.h"

namespace platform {

// flock on the folder itself: it needs no file in it (a folder the player cannot write is held too), and it
// belongs to this open of the folder, which no child inherits (a browser the game started lives on after it).
FolderLock::FolderLock(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        handle_ = fd;
        state_ = State::Held;
        return;
    }
    if (errno == EWOULDBLOCK) state_ = State::Busy;
    ::close(fd);
}

FolderLock::~FolderLock() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

}  // namespace platform
