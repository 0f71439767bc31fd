#include "app/dialogs/dialog_game.h"

ADialogGame* gDialogGame = nullptr;
TDialogOpeners gDialogOpeners;

std::string TableIdOf(int gameKind, int level) {
    return std::to_string(gameKind * 100 + level);
}

int GameNumberOf(int gameKind, int level) {
    return gameKind * 3 + level + 1;
}

std::string FilterNameChars(std::string_view name) {
    std::string out;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b <= 127) out += c;
    }
    return out;
}
