#pragma once
// The picture sets every screen clones its buttons, captions and frames from, the five sound effects, the
// music playlist and the link addresses.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/clip/clip.h"
#include "engine/controls/clip_control.h"

inline constexpr int kButtonPictureCount = 33;
inline constexpr int kCaptionPictureCount = 6;
inline constexpr int kFramePictureCount = 12;

extern std::vector<std::unique_ptr<OClipButton>> gButtonPictures;  // "clp/but%d.clp"
extern std::vector<std::unique_ptr<OClip>> gCaptionPictures;       // "clp/bg%d.clp"
extern std::vector<std::unique_ptr<OClip>> gFramePictures;         // "clp/jp%d.clp"
extern uint8_t gButtonPicturesLoaded;
extern uint8_t gCaptionPicturesLoaded;
extern uint8_t gFramePicturesLoaded;

// The link addresses; their host and page path are settings.
struct TLinkSettings {
    std::string host = "https://www.glimmerhold.example";
    std::string productPath = "/games.html";
    std::string query = "?r=kzv";
};
extern std::string gHomePageUrl1, gHomePageUrl2, gProductPageUrl;

// Start-up and exit of this module, called from main in its documented place (after the result strings,
// before the main window). Init fills the addresses and empties the sets; Exit unloads whatever is left.
void InitSharedAssetGlobals(const TLinkSettings& links = {});
void ExitSharedAssetGlobals();

// Shows "Error: file %s not found!" for the path and ends the process with 255 (FatalExit).
[[noreturn]] void FatalFileNotFound(const std::string& path);
// For a picture file refused because the picture budget is spent: shows "Error: file %s refused: " and
// the budget's limit and the file that holds the most of it, and ends the process with 255.
[[noreturn]] void FatalPictureBudgetSpent(const std::string& path);

// Relative to the current directory. True once the set is loaded; a file that is missing or does not load
// is fatal (see above: refused for the budget, or else not found).
bool LoadButtonPictures();
bool LoadCaptionPictures();
bool LoadFramePictures();
void UnloadButtonPictures();
void UnloadCaptionPictures();
void UnloadFramePictures();

// DirectSound mode on, then "wav/i%d.wav" for ids 0 to 4; missing files are silent.
void LoadSoundEffects();

// Every "*.mid" (any case) directly in folder, sorted by name so that the indices are the same on every
// run. Missing or unreadable folder: empty. Names are only joined to the folder, never interpreted.
std::vector<std::filesystem::path> ListMidiFiles(const std::filesystem::path& folder);
// Stop, remove every track, add the listed files with indices counting up also past refused tracks, then a
// random track when music is on. The folder is "music" under the current directory unless given.
void BuildMusicPlaylist(bool musicEnabled);
void BuildMusicPlaylist(bool musicEnabled, const std::vector<std::filesystem::path>& files);
