#pragma once
// The dialogs see the game screen through ADialogGame. This link copies the game screen's fields in when a
// dialog opens over the game screen and back whenever a dialog acts on them or closes.
#include "app/dialogs/dialog_game.h"

class AGameDialogLink : public ADialogGame {
  public:
    // From gGame into the link.
    void Pull();
    // From the link into gGame.
    void Push();

    std::vector<TScoreRecord> ScoresBestFirst() const override;
    void AddScoreRecord(std::string_view line) override;
    void RemoveScoreTable(std::string_view tableId) override;
    bool SaveSettings() override;
    bool SaveOwnSettings() override;
    void NewGame() override;
    void ApplySettings() override;
    int EffectVolume() override;
    void SetEffectVolume(int volume) override;
    bool EffectsEnabled() override;
    void SetEffectsEnabled(bool on) override;
    int MusicVolume() override;
    void SetMusicVolume(int volume) override;
    void PlayMusic(int index) override;
    void StopMusic() override;
};

extern AGameDialogLink gGameDialogLink;

// Builds the dialogs' links to each other and to the game screen once every screen exists.
void ConnectDialogs();
