#include "engine/cipher/enciphered_file.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <random>
#include <system_error>
#include <utility>

#include "engine/cipher/crc32.h"
#include "platform/file_sync.h"

namespace {

// Documents and help texts are a few kilobytes; anything this large is not one of ours.
constexpr size_t kMaxFileBytes = size_t{64} << 20;
constexpr size_t kReadChunk = 10240;
// Links followed on a save before the name is taken as it stands (a loop replaces the link).
constexpr int kMaxLinkHops = 40;
constexpr int kTempAttempts = 64;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Where a save lands: through a symbolic link to the file it names, so that the link (to a synced folder,
// say) keeps getting the saves.
std::filesystem::path SaveTarget(std::filesystem::path path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) break;
        const std::filesystem::path to = std::filesystem::read_symlink(path, ec);
        if (ec) break;
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return path;
}

std::function<std::string()>& TempSuffixSource() {
    static std::function<std::string()> source;
    return source;
}

// Drawn afresh for every name: a generator seeded once would give forked processes the same names.
std::string RandomTempSuffix() {
    static std::atomic<uint64_t> counter{0};
    uint64_t v = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 (counter.fetch_add(1) << 40);
    try {
        std::random_device device;
        v ^= uint64_t{device()} << 32 | device();
    } catch (const std::exception&) {
        // No system source: the clock and the counter still differ between attempts.
    }
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%012llx.tmp",
                  static_cast<unsigned long long>(v & 0xFFFFFFFFFFFFull));
    return suffix;
}

// A temp file beside the target that no other save uses: another copy of the game saving into the same
// folder has its own, so neither rename can publish the other's half-written file.
File CreateTemp(const std::filesystem::path& target, std::filesystem::path& temp) {
    std::error_code ec;
    // The one name saves once shared, left by a run stopped mid-save; no save writes it any more.
    std::filesystem::path legacy = target;
    legacy += ".tmp";
    std::filesystem::remove(legacy, ec);
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        temp = target;
        temp += TempSuffixSource() ? TempSuffixSource()() : RandomTempSuffix();
        if (File f{platform::CreateNewFile(temp)}) return f;
        // Taken by another save (or one stopped midway): another name. Anything else will not get better.
        if (!std::filesystem::exists(std::filesystem::symlink_status(temp, ec))) break;
    }
    temp.clear();
    return nullptr;
}

}  // namespace

void SetTempSuffixSource(std::function<std::string()> source) {
    TempSuffixSource() = std::move(source);
}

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

bool SaveEncryptedFile(const std::filesystem::path& path, std::string_view data, const DesKey& key,
                       const FillerSource& filler) {
    // Never write what the load would refuse: the old file stays instead.
    if (CipherLength(data.size()) + 4 > kMaxFileBytes) return false;
    const std::vector<uint8_t> bytes = EncodeEncryptedFile(data, key, filler);
    const std::filesystem::path target = SaveTarget(path);
    std::filesystem::path temp;
    File f = CreateTemp(target, temp);
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
    // On the disk before the rename, or a crash just after it could leave the name on an empty file.
    ok = platform::SyncFile(f.get()) && ok;
    ok = std::fclose(f.release()) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, target, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    // The rename itself; the file under the name is whole either way, so a failure here changes nothing.
    platform::SyncFolder(target.parent_path());
    return true;
}
