#pragma once

// The program's own entry, defined by the game above the platform. The desktop entry of a back end that has
// one (WinMain on Windows) calls it with the system's show command; elsewhere main calls it with 1.
int GameMain(int showCommand);

// A file only the program's own data folder holds, also defined by the game. The Windows desktop entry starts
// the game in the executable's folder when the current folder lacks it; elsewhere the current folder stays.
extern const char* const kDataFolderMarker;
