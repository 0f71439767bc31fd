#pragma once
// Flags the game's screens and dialogs share.
#include <cstdint>

// Music on: the "Music" option; read by the music focus rule and the playlist builder.
extern uint8_t gMusicEnabled;
// A fresh game is due: the game screen deals it on its next tick once no game-over dialog is pending and no
// demonstration runs.
extern uint8_t gNewGameNeeded;
