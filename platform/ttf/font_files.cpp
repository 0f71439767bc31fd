#include "platform/ttf/font_files.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/file_read.h"

namespace platform {

namespace {

// What fontconfig compares family names by: ASCII letters in any case, blanks left out.
std::string FamilyKey(std::string_view face) {
    std::string key;
    for (char c : face) {
        if (c == ' ' || c == '\t') continue;
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return key;
}

struct KnownFace {
    std::string_view family, file;
};
constexpr std::array<KnownFace, 2> kKnownFaces{
    {{"arial", "LiberationSans"}, {"timesnewroman", "LiberationSerif"}}};

// Debian's folders for the version 2 faces and the older ones; the newer wins where both are installed.
constexpr std::array<std::string_view, 2> kFolders{"/usr/share/fonts/truetype/liberation2/",
                                                   "/usr/share/fonts/truetype/liberation/"};

bool HoldsAnything(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return true;
    return std::filesystem::is_directory(path, ec) && !std::filesystem::is_empty(path, ec) && !ec;
}

// The table stands in for fontconfig only where fontconfig would pick the same files: its configuration is
// the system's own, and no other font folder could hold an Arial or a Times New Roman that it would prefer
// (a user's fonts, local ones, the Microsoft core fonts).
bool StockFontSetup() {
    static const bool stock = [] {
        for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"})
            if (const char* v = std::getenv(name); v && *v) return false;
        std::vector<std::filesystem::path> places{"/etc/fonts/local.conf", "/usr/local/share/fonts",
                                                  "/usr/share/fonts/truetype/msttcorefonts"};
        const char* home = std::getenv("HOME");
        const char* config = std::getenv("XDG_CONFIG_HOME");
        const char* data = std::getenv("XDG_DATA_HOME");
        if (config && *config) places.emplace_back(std::filesystem::path(config) / "fontconfig");
        if (data && *data) places.emplace_back(std::filesystem::path(data) / "fonts");
        if (home && *home) {
            const std::filesystem::path h(home);
            for (const char* sub :
                 {".config/fontconfig", ".local/share/fonts", ".fonts", ".fonts.conf", ".fonts.conf.d"})
                places.emplace_back(h / sub);
        }
        for (const auto& place : places)
            if (HoldsAnything(place)) return false;
        return true;
    }();
    return stock;
}

}  // namespace

std::string KnownFaceFile(std::string_view face, bool bold, bool italic) {
    if (!StockFontSetup()) return {};
    const std::string key = FamilyKey(face);
    for (const KnownFace& known : kKnownFaces) {
        if (key != known.family) continue;
        const char* style =
            bold ? (italic ? "-BoldItalic.ttf" : "-Bold.ttf") : (italic ? "-Italic.ttf" : "-Regular.ttf");
        for (std::string_view folder : kFolders) {
            std::string path = std::string(folder) + std::string(known.file) + style;
            if (IsReadableRegularFile(path)) return path;
        }
    }
    return {};
}

std::string FontconfigFaceFile(const std::string& face, bool bold, bool italic, bool& fileIsBold) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::string path;
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            path = reinterpret_cast<char*>(file);
        int weight = 0;
        if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch)
            fileIsBold = weight >= FC_WEIGHT_DEMIBOLD;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return path;
}

}  // namespace platform
