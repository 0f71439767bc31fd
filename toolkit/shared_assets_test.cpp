/*
 * Tests the shared assets module, each test in a folder of its own under the headless platform.
 * The InFolder fixture makes a fresh folder with a clp subfolder the current directory. At
 * teardown it clears the fatal handler, unloads every set and restores the directory. Fatal paths
 * are tested either by EXPECT_EXIT, which lets the process end with 255, or by a handler that
 * throws FatalEnded so the load returns false in-process and the state it left can be checked.
 * Sound tests put a recording ASoundSystem in place through SetSoundSystem and set it back to
 * nullptr afterwards.
 */
#include "toolkit/shared_assets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/clip/clip_writer.h"
#include "engine/clip/oversized_clip_testing.h"
#include "engine/graphics/picture_budget.h"
#include "engine/window/fatal.h"
#include "platform/headless/headless.h"
#include "toolkit/sound_hooks.h"

namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh folder of its own as the current directory.
class InFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        old = fs::current_path();
        // The process id and the test name keep runs and tests apart; remove_all clears what an
        // earlier run of the same name left.
        dir = fs::temp_directory_path() / ("gh_toolkit_assets_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "clp");
        fs::current_path(dir);
    }
    void TearDown() override {
        // The directory is restored before the folder is removed, so the folder is not current
        // while it is deleted.
        SetFatalHandler(nullptr);
        ExitSharedAssetGlobals();
        fs::current_path(old);
        fs::remove_all(dir);
    }
    // Writes one 4 x 4 solid clip to count numbered files, leaving out number skip; the default -1
    // leaves out none. ("clp/but%d.clp", 33, 7) writes but0 to but6 and but8 to but32.
    static void WriteClips(const char* pattern, int count, int skip = -1) {
        clipfile::ClipWriter w;
        w.AddSolid(4, 4, 0x102030);
        for (int i = 0; i < count; ++i) {
            if (i == skip) continue;
            char name[64];
            std::snprintf(name, sizeof name, pattern, i);
            ASSERT_TRUE(w.WriteFile(name));
        }
    }
    fs::path old, dir;
};

TEST_F(InFolder, MissingButtonPictureIsFatalWithItsName) {
    WriteClips("clp/but%d.clp", 33, 7);
    EXPECT_EXIT(LoadButtonPictures(), ::testing::ExitedWithCode(255), "Error: file clp/but7.clp not found!");
}

// A test's handler ends the fatal call by throwing this; the load then counts as not done.
struct FatalEnded {};
// Turns a fatal call ended by FatalEnded into a false result, so the test goes on after the
// loader.
bool LoadedUnlessFatal(bool (*load)()) {
    try {
        return load();
    } catch (const FatalEnded&) {
        return false;
    }
}

TEST_F(InFolder, FatalExitGoesThroughTheHook) {
    WriteClips("clp/but%d.clp", 33, 7);
    std::vector<int> codes;
    // The handler records the exit code and throws, so LoadSet never returns and the loaded flag
    // is not set.
    SetFatalHandler([&](const std::string&, int code) {
        codes.push_back(code);
        throw FatalEnded{};
    });
    EXPECT_FALSE(LoadedUnlessFatal(LoadButtonPictures));
    EXPECT_EQ(codes, std::vector<int>{255});
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0].text, "Error: file clp/but7.clp not found!");
    EXPECT_FALSE(gButtonPicturesLoaded);
    // 8 is but0 to but6 plus the failed but7.
    EXPECT_EQ(gButtonPictures.size(), 8u);  // what was read so far, freed at exit
}

TEST_F(InFolder, LoadersAreIdempotentAndUnloadDeletesOnce) {
    WriteClips("clp/but%d.clp", 33);
    WriteClips("clp/bg%d.clp", 6);
    WriteClips("clp/jp%d.clp", 12);
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(LoadCaptionPictures());
        EXPECT_TRUE(LoadButtonPictures());
        EXPECT_TRUE(LoadFramePictures());
    }
    EXPECT_EQ(gButtonPictures.size(), 33u);
    EXPECT_EQ(gCaptionPictures.size(), 6u);
    EXPECT_EQ(gFramePictures.size(), 12u);  // a second call no longer appends a second set
    EXPECT_EQ(gButtonPictures[32]->width, 4);

    // Counting tracks destructor calls, so the test can check that the two unloads after one push
    // delete the picture exactly once: the first clear empties the vector and the second finds
    // nothing.
    static int deleted = 0;
    struct Counting : OClip {
        ~Counting() override { ++deleted; }
    };
    UnloadCaptionPictures();
    gCaptionPictures.push_back(std::make_unique<Counting>());
    gCaptionPicturesLoaded = 1;
    UnloadCaptionPictures();
    UnloadCaptionPictures();
    EXPECT_EQ(deleted, 1);
    UnloadButtonPictures();
    UnloadButtonPictures();
    EXPECT_TRUE(gButtonPictures.empty());
}

// Twelve frame pictures whose JPEG records claim 4096 x 4096 and whose streams are cut short after their
// header: the first is refused with the message for a picture that does not load, having charged nothing,
// and the decoder's complaints about its five frames come out as one line.
TEST_F(InFolder, FramePicturesClaimingMoreThanTheyHoldAreRefusedCheaply) {
    const auto file = oversized::ClaimingFile(5, oversized::FlatJpeg(4096, 620));
    for (int i = 0; i < kFramePictureCount; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "clp/jp%d.clp", i);
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    PictureBudget& program = PictureBudget::Program();
    const int64_t before = program.InUse();
    // This first TakePeak's result is discarded, so the later call measures only the load; a peak
    // equal to before means the refused file charged nothing.
    program.TakePeak();
    SetFatalHandler([](const std::string&, int) { throw FatalEnded{}; });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadedUnlessFatal(LoadFramePictures));
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    // The not-found message, not the budget one, because the refusal count did not change.
    EXPECT_EQ(headless::MessageBoxes()[0].text, "Error: file clp/jp0.clp not found!");
    EXPECT_EQ(program.TakePeak(), before);
    EXPECT_EQ(program.InUse(), before);
    // An rfind from position 0 that returns 0 checks that stderr starts with this line.
    EXPECT_EQ(said.rfind("clp/jp0.clp: JPEG picture larger than its data can hold\n", 0), 0u) << said;
    // The first "JPEG" after position 0 is also the last, so stderr names JPEG only once: the five
    // frames' complaints share one line.
    EXPECT_EQ(said.find("JPEG", 1), said.rfind("JPEG")) << said;
}

TEST_F(InFolder, LinkAddresses) {
    InitSharedAssetGlobals({"https://host.example", "/page.html", "?r=kzv"});
    EXPECT_EQ(gHomePageUrl1, "https://host.example/?r=kzv");
    EXPECT_EQ(gHomePageUrl2, gHomePageUrl1);
    EXPECT_EQ(gProductPageUrl, "https://host.example/page.html?r=kzv");
}

// Logs every call and refuses any path containing "b.mid", to show that indices continue past a
// refused track.
struct RecordingMusic : ASoundSystem {
    void StopMusic() override { log.push_back("stop"); }
    void RemoveTrack(int i) override { log.push_back("remove " + std::to_string(i)); }
    bool AddTrack(int i, const std::string& path) override {
        log.push_back("add " + std::to_string(i) + " " + fs::path(path).filename().string());
        return path.find("b.mid") == std::string::npos;
    }
    void PlayMusic(int i) override { log.push_back("play " + std::to_string(i)); }
    std::vector<std::string> log;
};

TEST_F(InFolder, PlaylistCountsPastRefusedTracksAndPlaysOnlyWhenOn) {
    // A directory named sub.mid, a .txt file and a file named "mid" with no extension must all
    // stay out of the playlist.
    fs::create_directories("music/sub.mid");
    for (const char* name : {"c.mid", "a.MID", "b.mid", "notes.txt", "x; rm -rf ~.mid", "mid"})
        std::ofstream(fs::path("music") / name) << "MThd";
    RecordingMusic music;
    SetSoundSystem(&music);
    BuildMusicPlaylist(true);
    const std::vector<std::string> on = {"stop",        "remove -1",   "add 0 a.MID",
                                         "add 1 b.mid", "add 2 c.mid", "add 3 x; rm -rf ~.mid",
                                         "play -999999"};
    EXPECT_EQ(music.log, on);
    music.log.clear();
    BuildMusicPlaylist(false);
    // With music off the log ends after the last add, with no play.
    EXPECT_EQ(music.log.back(), "add 3 x; rm -rf ~.mid");
    SetSoundSystem(nullptr);
}

TEST_F(InFolder, MissingMusicFolderGivesAnEmptyPlaylist) {
    EXPECT_TRUE(ListMidiFiles("music").empty());
    RecordingMusic music;
    SetSoundSystem(&music);
    BuildMusicPlaylist(true);
    // An empty folder still stops and removes every track before playing.
    EXPECT_EQ(music.log, (std::vector<std::string>{"stop", "remove -1", "play -999999"}));
    SetSoundSystem(nullptr);
}

TEST_F(InFolder, SoundEffectsLoadFiveFiles) {
    struct Effects : ASoundSystem {
        // The comma operator logs and then returns false; LoadSoundEffects ignores the result, so
        // all five loads still appear.
        bool SetDirectSoundMode(bool on) override { return log.push_back(on ? "ds on" : "ds off"), false; }
        bool LoadSound(int id, const std::string& path) override {
            return log.push_back(std::to_string(id) + " " + path), false;
        }
        void Play(int, bool) override {}
        std::vector<std::string> log;
    } effects;
    SetSoundSystem(&effects);
    LoadSoundEffects();
    SetSoundSystem(nullptr);
    EXPECT_EQ(effects.log, (std::vector<std::string>{"ds on", "0 wav/i0.wav", "1 wav/i1.wav", "2 wav/i2.wav",
                                                     "3 wav/i3.wav", "4 wav/i4.wav"}));
}

}  // namespace
