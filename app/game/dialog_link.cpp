/*
 * Lets the dialogs work on the game screen through a copy of its fields. Pull copies ten fields
 * from gGame into the link, and Push writes them back. Each method that makes the game act
 * (saving, a new game, applying settings) pushes first, so the game acts on what the dialogs
 * changed. Every game method does nothing, returns empty or returns false while gGame is null.
 * Sound calls go straight to AudioLink, except that the effects switch is also kept in SoundOn.
 */
#include "app/game/dialog_link.h"

#include "app/audio_link.h"
#include "app/dialog_openers.h"
#include "app/dialogs/intro_wnd.h"
#include "app/dialogs/options_wnd.h"
#include "app/dialogs/pick_game_wnd.h"
#include "app/dialogs/top10_wnd.h"
#include "app/game/battle_field.h"
#include "app/game/dialog_show.h"

AGameDialogLink gGameDialogLink;

void AGameDialogLink::Pull() {
    if (!gGame) return;
    Score = gGame->Score;
    GameKind = gGame->GameKind;
    Level = gGame->Level;
    GameSpeed = gGame->GameSpeed;
    SoundOn = gGame->SoundOn;
    Autosave = gGame->Autosave;
    PlayerName = gGame->PlayerName;
    Player1Computer = gGame->Player1Computer;
    Player2Computer = gGame->Player2Computer;
    GameOverShown = gGame->GameOverShown;
}

void AGameDialogLink::Push() {
    if (!gGame) return;
    gGame->Score = Score;
    gGame->GameKind = GameKind;
    gGame->Level = Level;
    gGame->GameSpeed = GameSpeed;
    gGame->SoundOn = SoundOn;
    gGame->Autosave = Autosave;
    gGame->PlayerName = PlayerName;
    gGame->Player1Computer = Player1Computer;
    gGame->Player2Computer = Player2Computer;
    gGame->GameOverShown = GameOverShown;
}

// Walks the records from the end, so the record whose key sorts last comes first; each keeps its
// key, date, name and table id.
std::vector<TScoreRecord> AGameDialogLink::ScoresBestFirst() const {
    std::vector<TScoreRecord> out;
    if (!gGame) return out;
    const auto& records = gGame->Scores.records();
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        out.push_back({it->first, it->second.Date, it->second.Name, it->second.TableId});
    return out;
}

void AGameDialogLink::AddScoreRecord(std::string_view line) {
    if (gGame) gGame->Scores.AddRecord(line);
}

void AGameDialogLink::RemoveScoreTable(std::string_view tableId) {
    if (gGame) gGame->Scores.RemoveTable(tableId);
}

bool AGameDialogLink::SaveSettings() {
    Push();
    return gGame && gGame->SaveSettings();
}

// The qualified call runs AGameWnd's own SaveSettings even when gGame's type overrides it.
bool AGameDialogLink::SaveOwnSettings() {
    Push();
    return gGame && gGame->AGameWnd::SaveSettings();
}

// Pulled back afterwards, so whatever the new game changed in these fields reaches the dialogs.
void AGameDialogLink::NewGame() {
    Push();
    if (gGame) gGame->NewGame();
    Pull();
}

void AGameDialogLink::ApplySettings() {
    Push();
    if (gGame) gGame->ApplySettings();
}

int AGameDialogLink::EffectVolume() {
    return AudioLink().EffectVolume();
}
void AGameDialogLink::SetEffectVolume(int volume) {
    AudioLink().SetEffectVolume(volume);
}
bool AGameDialogLink::EffectsEnabled() {
    return SoundOn;
}
// Sets the link's copy and the audio at once; gGame's SoundOn changes only at the next Push.
void AGameDialogLink::SetEffectsEnabled(bool on) {
    SoundOn = on;
    AudioLink().SetEffectsEnabled(on);
}
int AGameDialogLink::MusicVolume() {
    return AudioLink().MusicVolume();
}
void AGameDialogLink::SetMusicVolume(int volume) {
    AudioLink().SetMusicVolume(volume);
}
void AGameDialogLink::PlayMusic(int index) {
    AudioLink().PlayMusic(index);
}
void AGameDialogLink::StopMusic() {
    AudioLink().StopMusic();
}

void ConnectDialogs() {
    gDialogGame = &gGameDialogLink;
    gDialogOpeners.showTop10 = ShowTop10Screen;
    gDialogOpeners.showClearTop10 = ShowClearTop10Screen;
    gDialogOpeners.showRestart = ShowRestartScreen;
    gDialogOpeners.showPlayers = ShowPlayersScreen;
    // Each cast is skipped when its slot is null or holds another type; Options and Pick game
    // share gRestartWnd as their confirmation.
    if (auto* top10 = dynamic_cast<ATop10Wnd*>(gTop10Wnd)) top10->clearConfirmation = gClearTop10Wnd;
    if (auto* options = dynamic_cast<AOptionsWnd*>(gOptionsWnd)) options->restartConfirmation = gRestartWnd;
    if (auto* pick = dynamic_cast<APickGameWnd*>(gPickGameWnd)) pick->restartConfirmation = gRestartWnd;
    if (auto* intro = dynamic_cast<AIntroWnd*>(gIntroWnd)) intro->gameScreen = gGame;
}
