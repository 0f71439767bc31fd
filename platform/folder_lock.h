#pragma once
// A folder that one process at a time may hold: the kernel's own lock, so the hold goes with the process
// however it ends (closed, killed, crashed), and no file is left behind to clear.
#include <cstdint>
#include <filesystem>

namespace platform {

class FolderLock {
  public:
    enum class State {
        Held,         // this object holds the folder
        Busy,         // another holder has it (another process, or another lock of this one)
        Unavailable,  // the folder cannot be locked (not there, not readable, a file system without locks)
    };

    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }

  private:
    intptr_t handle_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace platform
