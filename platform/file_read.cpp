#include "platform/file_read.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace platform {

namespace {
constexpr size_t kReadChunk = size_t{64} << 10;
std::atomic<FileReadObserver> gObserver{nullptr};
}  // namespace

void SetFileReadObserver(FileReadObserver observer) {
    gObserver = observer;
}

bool ReadRegularFile(const std::filesystem::path& path, size_t maxBytes, std::vector<uint8_t>& out) {
    const UniqueFile f{OpenRegularFile(path)};
    if (!f) return false;
    if (const FileReadObserver observe = gObserver) observe(path);
    std::vector<uint8_t> bytes;
    // The size is only a hint: the file may change while it is read, so the reads themselves are bounded.
    size_t hint = 0;
    if (std::fseek(f.get(), 0, SEEK_END) == 0) {
        const long end = std::ftell(f.get());
        if (end > 0 && static_cast<unsigned long>(end) > maxBytes) return false;
        if (end > 0) hint = static_cast<size_t>(end);
        if (hint > 0) bytes.reserve(hint + 1);
    }
    if (std::fseek(f.get(), 0, SEEK_SET) != 0) return false;
    while (true) {
        const size_t old = bytes.size();
        // One byte past the limit tells a file that holds more.
        const size_t room = maxBytes - old;
        size_t want = room < kReadChunk ? room + 1 : kReadChunk;
        // Up to the size the file gave and one byte past it, so that the buffer never grows for nothing.
        if (hint > 0 && old <= hint) want = std::min(want, hint + 1 - old);
        bytes.resize(old + want);
        const size_t got = std::fread(bytes.data() + old, 1, want, f.get());
        bytes.resize(old + got);
        if (bytes.size() > maxBytes) return false;
        if (got < want) break;
    }
    if (std::ferror(f.get())) return false;
    out = std::move(bytes);
    return true;
}

bool IsReadableRegularFile(const std::filesystem::path& path) {
    return UniqueFile{OpenRegularFile(path)} != nullptr;
}

}  // namespace platform
