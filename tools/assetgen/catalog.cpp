/*
 * Builds the complete in-memory game data by running each Add step in turn over one GameData, then
 * sets the window icon and returns the result.
 */
#include "catalog.h"

#include "captions.h"
#include "cells.h"
#include "controls.h"
#include "documents.h"
#include "frames.h"
#include "icons.h"
#include "music.h"
#include "sound.h"

namespace assetgen {

GameData BuildGameData() {
    GameData data;
    AddButtonClips(data);
    AddCaptionClips(data);
    AddFrameClips(data);
    AddCellClips(data);
    AddSoundFiles(data);
    AddMusicFiles(data);
    AddDocuments(data);
    data.windowIcon = WindowIconBmp();
    return data;
}

}  // namespace assetgen
