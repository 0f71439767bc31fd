#pragma once

// The program's own entry, defined by the game above the platform. The desktop entry of a back end that has
// one (WinMain on Windows) calls it with the system's show command; elsewhere main calls it with 1.
int GameMain(int showCommand);
