#include "catalog.h"

#include "cells.h"

namespace assetgen {

GameData BuildGameData() {
    GameData data;
    AddCellClips(data);
    return data;
}

}  // namespace assetgen
