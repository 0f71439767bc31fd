// Turning the data into file bytes through the project's own writers (clip files, documents, cipher), and
// writing them into the data folder.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model.h"

namespace assetgen {

enum class Secret { kConfiguration, kHelpText };

class ProjectWriters {
  public:
    virtual ~ProjectWriters() = default;
    virtual std::vector<uint8_t> EncodeClip(const ClipImage& clip) = 0;
    virtual std::string SerializeDocument(const DocumentValues& values) = 0;
    // The enciphered file form under the data's own key, with a zero filler so builds repeat exactly.
    virtual std::vector<uint8_t> EncodeEnciphered(std::string_view plain, Secret secret) = 0;
};

// The engine's writers; null in a tree that does not have them.
std::unique_ptr<ProjectWriters> MakeProjectWriters();

using FileSet = std::map<std::string, std::vector<uint8_t>>;

// Every file's bytes. Without writers only the formats the builder owns (WAV, MIDI) are there.
FileSet RenderFiles(const GameData& data, ProjectWriters* writers);

// Writes each file aside and renames it into place under the folder.
bool WriteFiles(const FileSet& files, const std::string& folder, std::string& error);

}  // namespace assetgen
