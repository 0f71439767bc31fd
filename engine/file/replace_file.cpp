#include "engine/file/replace_file.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <random>
#include <system_error>
#include <utility>

#include "platform/file_sync.h"

namespace {

// Links followed before the name is taken as it stands (a loop replaces the link).
constexpr int kMaxLinkHops = 40;
constexpr int kTempAttempts = 64;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Where the file lands: through a symbolic link to the file it names, so that the link (to a synced
// folder, say) keeps getting the saves.
std::filesystem::path ReplaceTarget(std::filesystem::path path) {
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

// A temp file beside the target that no other writer uses: another copy of the game saving into the same
// folder has its own, so neither rename can publish the other's half-written file.
File CreateTemp(const std::filesystem::path& target, std::filesystem::path& temp) {
    std::error_code ec;
    // The one name saves once shared, left by a run stopped mid-save; nothing writes it any more.
    std::filesystem::path legacy = target;
    legacy += ".tmp";
    if (!std::filesystem::remove(legacy, ec) && ec &&
        std::filesystem::is_regular_file(std::filesystem::symlink_status(legacy, ec))) {
        // Windows refuses to delete a read-only file; a link is never followed here.
        std::filesystem::permissions(legacy, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove(legacy, ec);
    }
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        temp = target;
        temp += TempSuffixSource() ? TempSuffixSource()() : RandomTempSuffix();
        if (File f{platform::CreateNewFile(temp)}) return f;
        // Taken by another writer (or one stopped midway): another name. Anything else will not get better.
        if (!std::filesystem::exists(std::filesystem::symlink_status(temp, ec))) break;
    }
    temp.clear();
    return nullptr;
}

}  // namespace

void SetTempSuffixSource(std::function<std::string()> source) {
    TempSuffixSource() = std::move(source);
}

bool ReplaceFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    const std::filesystem::path target = ReplaceTarget(path);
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
