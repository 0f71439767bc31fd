#include "app/game_state.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "app/app_globals.h"
#include "app/player_name.h"
#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"
#include "engine/file/replace_file.h"
#include "engine/window/window.h"
#include "toolkit/sound_hooks.h"

namespace {

constexpr const char* kAutosave = "Game.Options.Autosave";
constexpr const char* kSound = "Game.Options.Sound";
constexpr const char* kSoundVolume = "Game.Options.SoundVolume";
constexpr const char* kMusic = "Game.Options.Music";
constexpr const char* kMusicVolume = "Game.Options.MusicVolume";
constexpr const char* kPaused = "Game.Options.Paused";
constexpr const char* kLevel = "Game.Options.Level";
constexpr const char* kGameSpeed = "Game.Options.GameSpeed";
constexpr const char* kScore = "Game.Options.Score";
constexpr const char* kGameKind = "Game.Options.GameKind";
constexpr const char* kPlayerName = "Game.Options.PlayerName";
constexpr const char* kNewGameNeeded = "Game.Options.NewGameNeeded";
constexpr const char* kWindowMode = "Game.Options.WindowMode";
constexpr const char* kSkins = "Game.Options.Skins";
constexpr const char* kScoresTable = "Game.Scores.Table";

constexpr int kMaxVolume = 65535;
constexpr int kMaxSetAside = 999;

// The file is user-editable: a volume past the mixer's range is brought back into it, and any negative one
// means "no control", which changes nothing.
int StoredVolume(int v) {
    return v < 0 ? -1 : std::min(v, kMaxVolume);
}

// The player name as the name field would hold it: a stored one may be any size and hold anything.
std::string FieldName(std::string_view stored) {
    return FilterNameChars(stored).substr(0, kNameFieldLength);
}

// The system's words for a failed save, to end a sentence of ours.
std::string Reason(const std::error_code& error) {
    std::string text = error ? error.message() : std::string();
    while (!text.empty() && (text.back() == '.' || std::isspace(static_cast<unsigned char>(text.back()))))
        text.pop_back();
    return text.empty() ? std::string("input/output error") : text;
}

}  // namespace

std::filesystem::path TGameState::SetAside(const std::filesystem::path& file) {
    std::error_code ec;
    for (int n = 1; n <= kMaxSetAside; ++n) {
        std::filesystem::path aside = file;
        aside += n == 1 ? std::string(".bad") : ".bad" + std::to_string(n);
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
        std::filesystem::rename(file, aside, ec);
        return ec ? std::filesystem::path() : aside;
    }
    return {};
}

void TGameState::Reset() {
    Autosave = false;
    SoundOn = true;
    gMusicEnabled = 1;
    Paused = false;
    Level = 0;
    GameSpeed = 2;
    GameKind = 0;
    PlayerName.clear();
    FullScreen = false;
    Skins = gDefaultSkins;
    Scores.Clear();
}

void TGameState::ReadDocument(bool initial) {
    ASoundSystem& audio = SoundSystem();
    lastSetAside.clear();
    std::error_code ec;
    const bool present = std::filesystem::exists(DataFile, ec);
    std::string plain;
    const bool read = LoadEncryptedFile(DataFile, plain, kStateDocumentKey);
    settingsInvalid = !read;
    // Anything the next write would lose is kept: an unreadable file, one that does not parse to its end,
    // and one that the reset below would empty.
    bool keep = present && !read;
    if (read) {
        if (Settings.ParseText(plain.c_str()) != 0) keep = true;
        // The read stops at a zero byte; whatever follows it would be gone at the next save.
        if (plain.find('\0') != std::string::npos) keep = true;
        Autosave = Settings.GetInt(kAutosave, 0) != 0;
        SoundOn = Settings.GetInt(kSound, 0) != 0;
        audio.SetEffectVolume(StoredVolume(Settings.GetInt(kSoundVolume, audio.EffectVolume())));
        gMusicEnabled = Settings.GetInt(kMusic, 1) != 0;
        audio.SetMusicVolume(StoredVolume(Settings.GetInt(kMusicVolume, audio.MusicVolume())));
        Paused = Settings.GetInt(kPaused, 0) != 0;
        Level = Settings.GetInt(kLevel, 0);
        GameSpeed = Settings.GetInt(kGameSpeed, 2);
        Score = Settings.GetInt(kScore, 100);
        GameKind = Settings.GetInt(kGameKind, 0);
        gNewGameNeeded = Settings.GetInt(kNewGameNeeded, 0) != 0;
        FullScreen = Settings.GetInt(kWindowMode, 0) != 0;
        PlayerName = FieldName(Settings.GetStringAlloc(kPlayerName, ""));
        Scores.Clear();
        Scores.LoadFromText(Settings.GetStringAlloc(kScoresTable, ""));
        const std::vector<int32_t> skins = Settings.GetIntArray(kSkins);
        if (skins.size() == Skins.size()) {
            std::copy(skins.begin(), skins.end(), Skins.begin());
        } else {
            settingsInvalid = true;
            keep = true;
        }
    }
    if (keep) lastSetAside = SetAside(DataFile);
    if (settingsInvalid) Reset();
    // Out-of-range values would leave the board screen without a rules object or make a move never end.
    Level = std::clamp(Level, 0, kMaxLevel);
    GameKind = std::clamp(GameKind, 0, kMaxGameKind);
    GameSpeed = std::clamp(GameSpeed, 0, kMaxGameSpeed);
    if (!initial && !Autosave) gNewGameNeeded = 1;
    if (!Autosave) Score = 0;
    audio.SetEffectsEnabled(SoundOn);
}

bool TGameState::WriteDocument() {
    ASoundSystem& audio = SoundSystem();
    Settings.SetInt(kAutosave, Autosave);
    Settings.SetInt(kSound, SoundOn);
    Settings.SetInt(kSoundVolume, audio.EffectVolume());
    Settings.SetInt(kMusic, gMusicEnabled != 0);
    Settings.SetInt(kMusicVolume, audio.MusicVolume());
    Settings.SetInt(kPaused, Paused);
    Settings.SetInt(kLevel, Level);
    Settings.SetInt(kGameSpeed, GameSpeed);
    Settings.SetInt(kScore, Score);
    Settings.SetInt(kGameKind, GameKind);
    Settings.SetString(kPlayerName, FieldName(PlayerName));
    Settings.SetInt(kNewGameNeeded, gNewGameNeeded != 0);
    Settings.SetInt(kWindowMode, FullScreen);
    Settings.SetIntArray(kSkins, Skins);
    std::string table;
    Scores.SaveToText(table);
    Settings.SetString(kScoresTable, table);
    if (!leftoversCleared_) {
        // What saves of earlier runs left when they were stopped midway.
        leftoversCleared_ = true;
        RemoveLeftoverTemps(DataFile);
    }
    std::error_code why;
    if (SaveEncryptedFile(DataFile, Settings.Serialize(), kStateDocumentKey, why)) return true;
    // Once: every later save would fail the same way, and the game plays on with what it holds.
    if (!saveFailureTold_) {
        saveFailureTold_ = true;
        ShowErrorMessage("Your options and scores could not be saved: %s.", Reason(why).c_str());
    }
    return false;
}

bool TGameState::WriteDocumentWithBoard(std::optional<std::string_view> boardText) {
    Settings.ParseString("");
    if (boardText) Settings.SetString(kSavedGameKey, *boardText);
    return WriteDocument();
}
