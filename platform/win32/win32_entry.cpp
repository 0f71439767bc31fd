// The desktop program's entry: a GUI program has no console, so closing one can never end the game.
#include <windows.h>

#include "platform/entry.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    return GameMain(showCommand);
}
