#pragma once
// The state document "vrel.dat": the options, the score tables, the last score, the pending new-game flag,
// the window mode and the interrupted game, kept between runs as an enciphered key/value document.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/scores_table.h"
#include "engine/document/config.h"

inline constexpr std::array<int32_t, 9> gDefaultSkins = {23, 16, 18, 29, 3, 6, 13, 19, 2};

// The game screen's stored fields and the document they are read from and written to. Besides these,
// loading sets gMusicEnabled and gNewGameNeeded and applies the two volumes and the effects switch through
// the sound system (SoundSystem()).
struct TGameState {
    static constexpr const char* kSavedGameKey = "gamestring";
    static constexpr int kMaxLevel = 2;
    static constexpr int kMaxGameKind = 3;
    static constexpr int kMaxGameSpeed = 5;  // the options slider's range

    virtual ~TGameState() = default;

    // The game's load and save: the document alone here; a screen that holds a board overrides both to
    // bring back and store it as well, whatever type the call goes through.
    virtual void LoadSettings(bool initial) { ReadDocument(initial); }
    virtual bool SaveSettings() { return WriteDocument(); }

    // Reads the file into the document and the fields. A file that is there but cannot be used is first
    // moved aside (see SetAside), so that the write that follows never destroys it.
    void ReadDocument(bool initial);
    // Writes the fields into the document, keeping its other keys, then the document into the file (aside,
    // then renamed over). False when the file could not be written; the old one then stays, and the first
    // such failure of this object is told to the player. The first write also clears the temp files that
    // saves stopped midway left.
    bool WriteDocument();
    // The board screen's write: every key goes, then the board's document text (when given) under
    // "gamestring", then WriteDocument.
    bool WriteDocumentWithBoard(std::optional<std::string_view> boardText);
    // The stored board's document text; empty when there is none.
    std::string SavedGame() { return Settings.GetString(kSavedGameKey, ""); }

    // Renames a damaged file to "<name>.bad", or "<name>.bad2" and up when that is taken. The new name, or
    // empty when the rename failed.
    static std::filesystem::path SetAside(const std::filesystem::path& file);

    std::filesystem::path DataFile = "vrel.dat";
    OConfig Settings;
    std::string PlayerName;
    TScoresTable Scores;
    std::array<int32_t, 9> Skins = gDefaultSkins;
    bool Autosave = false;
    bool SoundOn = true;
    bool Paused = false;
    bool FullScreen = false;
    int Level = 0;
    int GameKind = 0;
    int GameSpeed = 2;
    int Score = 0;

    // Where the last load moved a damaged file; empty when it moved none.
    std::filesystem::path lastSetAside;
    // True when the last load found the document unusable.
    bool settingsInvalid = false;

  private:
    void Reset();

    bool leftoversCleared_ = false;
    bool saveFailureTold_ = false;
};
