#include <io.h>

#include "platform/file_sync.h"

namespace platform {

bool SyncFile(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
    return ::_commit(::_fileno(file)) == 0;  // FlushFileBuffers underneath
}

// The file system keeps the folder's entries in its own journal; there is nothing to flush.
bool SyncFolder(const std::filesystem::path&) {
    return true;
}

}  // namespace platform
