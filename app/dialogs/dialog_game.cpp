/*
 * Holds the dialogs' game pointer and numbers the games by kind and level; for example, kind 1 at
 * level 2 gives 6.
 */
#include "app/dialogs/dialog_game.h"

#include "rules/model/board_config.h"

ADialogGame* gDialogGame = nullptr;

int GameNumberOf(int gameKind, int level) {
    return gameKind * rules::kLevelCount + level + 1;
}
