/*
 * Turns a name supplied by data into a relative path under the folder, by splitting it on '/' and
 * rebuilding it part by part.
 */
#include "toolkit/data_path.h"

#include <string>

std::optional<std::filesystem::path> ResolveDataPath(const std::filesystem::path& folder,
                                                     std::string_view name) {
    constexpr size_t kMaxName = 260;
    if (name.empty() || name.size() > kMaxName) return std::nullopt;
    std::string s(name);
    for (char& c : s) {
        if (c == '\\') c = '/';
        if (c == '\0') return std::nullopt;
    }
    if (s.front() == '/') return std::nullopt;
    if (s.size() >= 2 && s[1] == ':') return std::nullopt;
    std::filesystem::path rel;
    size_t start = 0;
    // Empty and "." parts are dropped, so "a//./b" becomes a/b, and a name of only "./" ends empty
    // and is refused.
    while (start <= s.size()) {
        size_t end = s.find('/', start);
        if (end == std::string::npos) end = s.size();
        const std::string part = s.substr(start, end - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") rel /= part;
        start = end + 1;
    }
    if (rel.empty()) return std::nullopt;
    return folder.empty() ? rel : folder / rel;
}
