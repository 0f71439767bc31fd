#include "engine/cipher/enciphered_file.h"

#include <cstdio>
#include <memory>

#include "engine/cipher/crc32.h"
#include "engine/file/replace_file.h"
#include "platform/file_sync.h"

namespace {

// Documents and help texts are a few kilobytes; anything this large is not one of ours.
constexpr size_t kMaxFileBytes = size_t{64} << 20;
constexpr size_t kReadChunk = 10240;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::vector<uint8_t> EncodeEncryptedFile(std::string_view data, const DesKey& key,
                                         const FillerSource& filler) {
    const std::span<const uint8_t> plain(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    std::vector<uint8_t> file = EncipherBuffer(plain, key, filler);
    const uint32_t crc = Crc32Compute(plain);
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    return file;
}

bool DecodeEncryptedFile(std::span<const uint8_t> file, const DesKey& key, std::string& out) {
    // Only whole blocks, at least one, before the trailer: anything else was never written by a save.
    if (file.size() < 12 || (file.size() - 4) % 8 != 0) return false;
    const std::span<const uint8_t> cipher = file.first(file.size() - 4);
    std::vector<uint8_t> plain;
    if (!DecipherBuffer(cipher, key, plain)) return false;
    const uint8_t* t = file.data() + cipher.size();
    const uint32_t stored =
        uint32_t{t[0]} | uint32_t{t[1]} << 8 | uint32_t{t[2]} << 16 | uint32_t{t[3]} << 24;
    if (stored != Crc32Compute(plain)) return false;
    out.assign(plain.begin(), plain.end());
    return true;
}

bool LoadEncryptedFile(const std::filesystem::path& path, std::string& out, const DesKey& key) {
    // Anything but a regular file (a FIFO would block the read for ever) is no document of ours.
    const File f{platform::OpenRegularFile(path)};
    if (!f) return false;
    std::vector<uint8_t> bytes;
    while (true) {
        const size_t old = bytes.size();
        bytes.resize(old + kReadChunk);
        const size_t got = std::fread(bytes.data() + old, 1, kReadChunk, f.get());
        bytes.resize(old + got);
        if (got < kReadChunk) break;
        if (bytes.size() > kMaxFileBytes) return false;
    }
    if (std::ferror(f.get())) return false;
    return DecodeEncryptedFile(bytes, key, out);
}

namespace {

bool SaveEncrypted(const std::filesystem::path& path, std::string_view data, const DesKey& key,
                   const FillerSource& filler, std::error_code& error) {
    // Never write what the load would refuse: the old file stays instead.
    if (CipherLength(data.size()) + 4 > kMaxFileBytes) {
        error = std::make_error_code(std::errc::file_too_large);
        return false;
    }
    return ReplaceFile(path, EncodeEncryptedFile(data, key, filler), error);
}

}  // namespace

bool SaveEncryptedFile(const std::filesystem::path& path, std::string_view data, const DesKey& key,
                       const FillerSource& filler) {
    std::error_code error;
    return SaveEncrypted(path, data, key, filler, error);
}

bool SaveEncryptedFile(const std::filesystem::path& path, std::string_view data, const DesKey& key,
                       std::error_code& error) {
    return SaveEncrypted(path, data, key, DefaultFiller, error);
}
