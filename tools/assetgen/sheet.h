// The contact sheet: every clip's frames with their file names, and a few composed views, as one PNG.
#pragma once

#include <string>

#include "model.h"

namespace assetgen {

bool WriteContactSheet(const GameData& data, const std::string& pngPath, std::string& error);

}  // namespace assetgen
