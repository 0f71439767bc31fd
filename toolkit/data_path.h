#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

// A file name taken from data (rich text) as a path inside the data folder: backslashes become '/', and
// empty names, absolute names, drive names and any ".." component are refused.
std::optional<std::filesystem::path> ResolveDataPath(const std::filesystem::path& folder,
                                                     std::string_view name);
