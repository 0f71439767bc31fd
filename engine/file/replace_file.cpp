#include "engine/file/replace_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <random>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/file_read.h"
#include "platform/file_sync.h"
#include "platform/process.h"

namespace {

// Links followed before the name is taken as it stands (a loop replaces the link).
constexpr int kMaxLinkHops = 40;
constexpr int kTempAttempts = 64;
// The hex digits between the target's name and ".tmp": the writer's process id and a random part; the
// names of older versions had the random part only.
constexpr size_t kPidDigits = 8, kRandomDigits = 12;
// A file whose writer seems to run is kept this long at most: by then its id is some other process's.
constexpr std::chrono::hours kTempMaxAge{24};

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
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%08lx%012llx.tmp",
                  static_cast<unsigned long>(platform::CurrentProcessId()),
                  static_cast<unsigned long long>(v & 0xFFFFFFFFFFFFull));
    return suffix;
}

// The error the last C library call left, or a general one when it left none.
std::error_code LastError() {
    return std::error_code(errno ? errno : EIO, std::generic_category());
}

bool IsHex(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

// What a temp file of the target says of its writer: whether the name is one of ours at all, and the
// writer's process id when the name carries one (0 otherwise).
bool ParseTempName(const std::string& name, const std::string& target, uint32_t& pid) {
    constexpr std::string_view kTail = ".tmp";
    if (name.size() <= target.size() + 1 + kTail.size() || name.compare(0, target.size(), target) != 0 ||
        name[target.size()] != '.' || !name.ends_with(kTail))
        return false;
    const std::string_view hex =
        std::string_view(name).substr(target.size() + 1, name.size() - target.size() - 1 - kTail.size());
    if (!IsHex(hex)) return false;
    pid = 0;
    if (hex.size() == kRandomDigits) return true;
    if (hex.size() != kPidDigits + kRandomDigits) return false;
    pid = static_cast<uint32_t>(std::stoul(std::string(hex.substr(0, kPidDigits)), nullptr, 16));
    return true;
}

// A temp file beside the target that no other writer uses: another copy of the game saving into the same
// folder has its own, so neither rename can publish the other's half-written file.
platform::UniqueFile CreateTemp(const std::filesystem::path& target, std::filesystem::path& temp,
                                std::error_code& error) {
    std::error_code ec;
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
        temp = target;
        temp += TempSuffixSource() ? TempSuffixSource()() : RandomTempSuffix();
        errno = 0;
        if (platform::UniqueFile f{platform::CreateNewFile(temp)}) return f;
        error = LastError();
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
    std::error_code error;
    return ReplaceFile(path, bytes, error);
}

bool ReplaceFile(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::error_code& error) {
    error.clear();
    const std::filesystem::path target = ReplaceTarget(path);
    std::filesystem::path temp;
    platform::UniqueFile f = CreateTemp(target, temp, error);
    if (!f) return false;
    error.clear();  // names taken before this one
    // Every step runs; the first that fails tells why.
    bool ok = true;
    auto step = [&ok, &error](bool done) {
        if (!done && ok) {
            ok = false;
            error = LastError();
        }
        errno = 0;
    };
    errno = 0;
    step(std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size());
    // On the disk before the rename, or a crash just after it could leave the name on an empty file.
    step(platform::SyncFile(f.get()));
    step(std::fclose(f.release()) == 0);
    if (ok) std::filesystem::rename(temp, target, error);
    if (!ok || error) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        return false;
    }
    // The rename itself; the file under the name is whole either way, so a failure here changes nothing.
    platform::SyncFolder(target.parent_path());
    return true;
}

int RemoveLeftoverTemps(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    const fs::path target = ReplaceTarget(path);
    const std::string name = target.filename().string();
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const uint32_t self = platform::CurrentProcessId();
    const auto now = fs::file_time_type::clock::now();
    int removed = 0;
    std::error_code ec;
    // The one name the saves of older versions shared, left in their folders by a run stopped mid-save;
    // nothing writes it any more. A link there goes, never what it names.
    fs::path legacy = target;
    legacy += ".tmp";
    if (fs::remove(legacy, ec)) {
        ++removed;
    } else if (ec && fs::is_regular_file(fs::symlink_status(legacy, ec))) {
        // Windows refuses to delete a read-only file.
        fs::permissions(legacy, fs::perms::owner_write, fs::perm_options::add, ec);
        if (fs::remove(legacy, ec)) ++removed;
    }
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        uint32_t pid = 0;
        if (!ParseTempName(it->path().filename().string(), name, pid)) continue;
        std::error_code fileEc;
        // Never a link (it could name anything) nor a folder.
        if (!fs::is_regular_file(it->symlink_status(fileEc))) continue;
        const fs::file_time_type written = fs::last_write_time(it->path(), fileEc);
        if (fileEc) continue;
        const auto age = now - written;
        // This process saves nothing yet, so a file under its own id is a dead namesake's.
        const bool writerRuns = pid != 0 && pid != self && platform::ProcessRunning(pid);
        if (writerRuns ? age < kTempMaxAge : age < kTempGraceAge) continue;
        if (fs::remove(it->path(), fileEc)) ++removed;
    }
    return removed;
}
