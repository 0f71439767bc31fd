#include "app/dialogs/dialog_game.h"

ADialogGame* gDialogGame = nullptr;

std::string TableIdOf(int gameKind, int level) {
    return std::to_string(gameKind * 100 + level);
}

int GameNumberOf(int gameKind, int level) {
    return gameKind * 3 + level + 1;
}
