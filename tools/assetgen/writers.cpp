#include "writers.h"

#include <filesystem>
#include <fstream>

namespace assetgen {

FileSet RenderFiles(const GameData& data, ProjectWriters* writers) {
    FileSet files;
    for (const auto& [path, bytes] : data.raw) files[path] = bytes;
    if (!writers) return files;
    for (const auto& [path, clip] : data.clips) files[path] = writers->EncodeClip(clip);
    std::string config = writers->SerializeDocument(data.configuration);
    files["vrel.cfg"] = writers->EncodeEnciphered(config, Secret::kConfiguration);
    files["help.dat"] = writers->EncodeEnciphered(data.helpText, Secret::kHelpText);
    return files;
}

bool WriteFiles(const FileSet& files, const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    for (const auto& [name, bytes] : files) {
        const fs::path target = fs::path(folder) / name;
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        const fs::path aside = target.string() + ".tmp";
        {
            std::ofstream out(aside, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            if (!out.flush()) {
                error = "cannot write " + aside.string();
                return false;
            }
        }
        fs::rename(aside, target, ec);
        if (ec) {
            fs::remove(aside, ec);
            error = "cannot rename into " + target.string();
            return false;
        }
    }
    return true;
}

}  // namespace assetgen
