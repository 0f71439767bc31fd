// Everything the game reads, built in memory.
#pragma once

#include "model.h"

namespace assetgen {

GameData BuildGameData();

}  // namespace assetgen
