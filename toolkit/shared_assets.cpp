/*
 * Keeps three picture sets (buttons, captions, frames) as vectors of owned pictures, each with a
 * loaded flag, plus the link addresses, the sound effects and the music playlist. Each picture
 * loader fills its vector through LoadSet from numbered files under the current directory. It sets
 * its flag only after LoadSet returns, which happens only when every file loaded. A file that does
 * not load goes to a fatal call; if a fatal handler throws instead of ending the process, the flag
 * stays 0 and the pictures read so far stay in the vector until an unload or the next load clears
 * them. ExitSharedAssetGlobals runs all three unloads and empties the addresses.
 */
#include "toolkit/shared_assets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "engine/graphics/picture_budget.h"
#include "engine/sound/music.h"
#include "engine/window/fatal.h"
#include "engine/window/window.h"
#include "toolkit/sound_hooks.h"

// Entry i holds the picture read from file number i.
std::vector<std::unique_ptr<OClipButton>> gButtonPictures;
std::vector<std::unique_ptr<OClip>> gCaptionPictures;
std::vector<std::unique_ptr<OClip>> gFramePictures;
uint8_t gButtonPicturesLoaded = 0;
uint8_t gCaptionPicturesLoaded = 0;
uint8_t gFramePicturesLoaded = 0;
std::string gHomePageUrl1, gHomePageUrl2, gProductPageUrl;

namespace {

// Loads count pictures of type T from the pattern into set; a file that does not load ends the program.
template <class T, class Base>
void LoadSet(std::vector<std::unique_ptr<Base>>& set, const char* pattern, int count) {
    // Whatever an earlier attempt that a test's handler ended left.
    set.clear();
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, pattern, i);
        auto picture = std::make_unique<T>();
        // The refusal count is read before the load so a failure can be told apart: if the count
        // rose during a failed load, the budget refused the file and the budget message is shown
        // instead of the not-found one.
        const int64_t refusals = PictureBudget::CurrentOrProgram().Refusals();
        const bool ok = picture->LoadFromFile(name);
        // The picture is kept even when it failed, so with file 7 missing the set holds 8 entries
        // (0 to 6 and the failed 7), all freed by the next clear.
        set.push_back(std::move(picture));
        if (!ok && PictureBudget::CurrentOrProgram().Refusals() != refusals) FatalPictureBudgetSpent(name);
        if (!ok) FatalFileNotFound(name);
    }
}

}  // namespace

void InitSharedAssetGlobals(const TLinkSettings& links) {
    gHomePageUrl1 = links.host + "/" + links.query;
    gHomePageUrl2 = gHomePageUrl1;
    gProductPageUrl = links.host + links.productPath + links.query;
}

void ExitSharedAssetGlobals() {
    UnloadButtonPictures();
    UnloadCaptionPictures();
    UnloadFramePictures();
    gHomePageUrl1.clear();
    gHomePageUrl2.clear();
    gProductPageUrl.clear();
}

void FatalFileNotFound(const std::string& path) {
    FatalExit("Error: file %s not found!", path.c_str());
}

void FatalPictureBudgetSpent(const std::string& path) {
    FatalExit("Error: file %s refused: %s.", path.c_str(),
              PictureBudget::CurrentOrProgram().SpentText().c_str());
}

bool LoadButtonPictures() {
    // A loaded set returns at once without reading any file, so repeated calls keep exactly one
    // set.
    if (gButtonPicturesLoaded) return true;
    LoadSet<OClipButton>(gButtonPictures, "clp/but%d.clp", kButtonPictureCount);
    gButtonPicturesLoaded = 1;
    return true;
}

bool LoadCaptionPictures() {
    if (gCaptionPicturesLoaded) return true;
    LoadSet<OClip>(gCaptionPictures, "clp/bg%d.clp", kCaptionPictureCount);
    gCaptionPicturesLoaded = 1;
    return true;
}

// Guarded like the others: a second call used to append a second set.
bool LoadFramePictures() {
    if (gFramePicturesLoaded) return true;
    LoadSet<OClip>(gFramePictures, "clp/jp%d.clp", kFramePictureCount);
    gFramePicturesLoaded = 1;
    return true;
}

void UnloadButtonPictures() {
    // The whole set, also what a failed load left behind.
    gButtonPictures.clear();
    gButtonPicturesLoaded = 0;
}

void UnloadCaptionPictures() {
    // The whole set, also what a failed load left behind.
    gCaptionPictures.clear();
    gCaptionPicturesLoaded = 0;
}

void UnloadFramePictures() {
    gFramePictures.clear();
    gFramePicturesLoaded = 0;
}

void LoadSoundEffects() {
    ASoundSystem& effects = SoundSystem();
    effects.SetDirectSoundMode(true);
    // The bound is inclusive, so ids 0 through kSoundRefused each get a file; the result of
    // LoadSound is ignored.
    for (int id = 0; id <= kSoundRefused; ++id) {
        char name[32];
        std::snprintf(name, sizeof name, "wav/i%d.wav", id);
        effects.LoadSound(id, name);
    }
}

std::vector<std::filesystem::path> ListMidiFiles(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> out;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    // An error opening or advancing the iterator ends the loop, so a missing folder gives an empty
    // list and a later error keeps what was found so far.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // Directories such as "sub.mid" are skipped; an entry whose type cannot be read counts as
        // not regular.
        if (!it->is_regular_file(typeError)) continue;
        std::string ext = it->path().extension().string();
        // Only ASCII A to Z are lowered, so ".MID" and ".Mid" match ".mid".
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : char(c); });
        if (ext == ".mid") out.push_back(it->path());
    }
    // Sorting fixes the track indices: a.MID, b.mid and c.mid always get 0, 1 and 2.
    std::sort(out.begin(), out.end());
    return out;
}

void BuildMusicPlaylist(bool musicEnabled, const std::vector<std::filesystem::path>& files) {
    ASoundSystem& music = SoundSystem();
    // Music is stopped before its tracks are removed.
    music.StopMusic();
    music.RemoveTrack(OMusic::kAllTracks);
    int n = 0;
    // n counts up whatever AddTrack returns, so a refused b.mid at 1 still leaves c.mid at 2.
    for (const auto& file : files) music.AddTrack(n++, file.string());
    if (musicEnabled) music.PlayMusic(OMusic::kRandomTrack);
}

void BuildMusicPlaylist(bool musicEnabled) {
    std::error_code ec;
    // The error_code overload does not throw; a failure is handled below.
    const auto cwd = std::filesystem::current_path(ec);
    // Without a current directory there is no folder to list: an empty playlist.
    BuildMusicPlaylist(musicEnabled,
                       ec ? std::vector<std::filesystem::path>{} : ListMidiFiles(cwd / "music"));
}
