#pragma once
#include <cstdio>
#include <filesystem>

namespace platform {

// Flushes the stream and has the system put its bytes on the disk, so that a rename after it never names a
// file whose contents are still only in memory. False when the system reports a failure.
bool SyncFile(std::FILE* file);

// Opens a regular file for reading; null for anything else (a FIFO, a device, a folder), without waiting on
// it first.
std::FILE* OpenRegularFile(const std::filesystem::path& path);

// Creates the file for writing, only when nothing of that name exists (not even a dangling link); null
// otherwise.
std::FILE* CreateNewFile(const std::filesystem::path& path);

// Puts the folder's entries (a rename just made in it) on the disk. True where the system keeps no such
// separate state.
bool SyncFolder(const std::filesystem::path& folder);

}  // namespace platform
