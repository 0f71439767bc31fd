// Turning the data into file bytes through the engine's own writers (clip files, documents, cipher, JPEG),
// and writing them into the data folder.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model.h"

namespace assetgen {

using FileSet = std::map<std::string, std::vector<uint8_t>>;

// Every file's bytes; enciphered with a zero filler so builds repeat exactly. Empty bytes for a clip whose
// JPEG pictures do not encode.
FileSet RenderFiles(const GameData& data);

// Writes each file aside and renames it into place under the folder.
bool WriteFiles(const FileSet& files, const std::string& folder, std::string& error);

}  // namespace assetgen
