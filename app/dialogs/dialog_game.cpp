#include "app/dialogs/dialog_game.h"

#include "engine/controls/clip_edit.h"

ADialogGame* gDialogGame = nullptr;

std::vector<TScoreRecord> ADialogGame::ScoresBestFirst() const {
    std::vector<TScoreRecord> out;
    const auto& records = Scores.records();
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        out.push_back({it->first, it->second.Date, it->second.Name, it->second.TableId});
    return out;
}

void ADialogGame::AddScoreRecord(std::string_view line) {
    Scores.AddRecord(line);
}

void ADialogGame::RemoveScoreTable(std::string_view tableId) {
    Scores.RemoveTable(tableId);
}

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
