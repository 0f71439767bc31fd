#include "app/dialogs/dialog_game.h"

#include "engine/controls/clip_edit.h"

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
    out.reserve(name.size());
    for (const char c : name)
        if (OClipEdit::AcceptsChar(static_cast<signed char>(c))) out += c;
    return out;
}
