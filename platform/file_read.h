#pragma once
// Reading the files the game is given: every reader goes through OpenRegularFile, so that a FIFO, a device
// or a folder in place of a file is simply not there, and nothing ever waits on one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/file_sync.h"

namespace platform {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// The whole of a regular file of at most maxBytes. False, with out untouched, when it does not open (see
// OpenRegularFile), holds more or a read fails.
bool ReadRegularFile(const std::filesystem::path& path, size_t maxBytes, std::vector<uint8_t>& out);

// True when the path opens as a regular file, for files that a library opens by name itself.
bool IsReadableRegularFile(const std::filesystem::path& path);

// For tests: called, on the reading thread, with the path of every file ReadRegularFile opens; null for none.
using FileReadObserver = void (*)(const std::filesystem::path& path);
void SetFileReadObserver(FileReadObserver observer);

}  // namespace platform
