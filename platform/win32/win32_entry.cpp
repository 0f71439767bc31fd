// The desktop program's entry: a GUI program has no console, so closing one can never end the game.
#include <windows.h>

#include "platform/entry.h"
#include "platform/win32/win32_backend.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    // What a player who double-clicks the program expects: its own data, and its save beside it.
    win32::UseProgramFolderWithout(kDataFolderMarker);
    return GameMain(showCommand);
}
