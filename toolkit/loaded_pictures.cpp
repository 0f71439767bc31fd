#include "toolkit/loaded_pictures.h"

#include <map>
#include <string>

namespace {

// Never destroyed: a screen held by a static object withdraws its pictures during static destruction, which
// may come after this list's own.
std::map<std::string, const OClip*>& Kept() {
    static auto* kept = new std::map<std::string, const OClip*>;
    return *kept;
}

std::string Key(const std::filesystem::path& path) {
    return path.lexically_normal().generic_string();
}

}  // namespace

void KeepLoadedPicture(const std::filesystem::path& path, const OClip* clip) {
    if (clip) Kept()[Key(path)] = clip;
}

void WithdrawLoadedPicture(const OClip* clip) {
    std::erase_if(Kept(), [clip](const auto& entry) { return entry.second == clip; });
}

const OClip* FindLoadedPicture(const std::filesystem::path& path) {
    const auto it = Kept().find(Key(path));
    return it == Kept().end() ? nullptr : it->second;
}
