// The synthesizer renders ahead of the output device: the music must not depend on how the device cuts its
// periods, and a closed song must not leave what was rendered ahead to the next one. A song that costs more
// than it can be given is stopped; system exclusive messages never reach the synthesizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/audio_mix.h"
#include "platform/audio_testing.h"
#include "platform/file_read.h"
#include "platform/fluid/fluid_sequencer.h"
#include "platform/midi_file.h"
#include "platform/song_length.h"
#include "platform/thread_time.h"

namespace {

// Frames from the mixer in periods of the given sizes, in turn.
std::vector<float> Pull(audio::Mixer& m, const std::vector<int>& periods, size_t frames) {
    std::vector<float> all, period;
    for (size_t i = 0; all.size() < frames * 2; ++i) {
        period.resize(static_cast<size_t>(periods[i % periods.size()]) * 2);
        m.Render(period.data(), static_cast<int>(period.size() / 2));
        all.insert(all.end(), period.begin(), period.end());
    }
    all.resize(frames * 2);
    return all;
}

// What a block of a song that cannot keep up costs: its third block is over the allowance.
constexpr double kBlockCharge =
    audio::RenderBudget::kMaxShareOfSongTime * audio::RenderBudget::kWindowSeconds / 3;

class FluidSequencerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (audio::FindSoundFont().empty()) GTEST_SKIP() << "no SoundFont installed";
        song = dir.File("song.mid", soundtest::ChordMidi(3));
    }
    std::unique_ptr<platform::Sequencer> Playing(audio::Mixer& m) {
        auto seq = audio::MakeFluidSequencer(m, audio::FindSoundFont());
        EXPECT_TRUE(seq->Open(song));
        seq->Play();
        return seq;
    }
    soundtest::TempDir dir;
    std::string song;
};

TEST_F(FluidSequencerTest, TheMusicIsTheSameHoweverTheDeviceCutsItsPeriods) {
    constexpr size_t kFrames = audio::kRate * 2;  // past the chord's release at 1.5 s
    audio::Mixer a, b;
    auto sa = Playing(a), sb = Playing(b);
    const auto steady = Pull(a, {1024}, kFrames);
    EXPECT_GT(soundtest::Rms(steady, 0, kFrames), 0.001);
    EXPECT_EQ(Pull(b, {1, 1023, 333, 4095, 2048, 100, 700}, kFrames), steady);
}

TEST_F(FluidSequencerTest, AClosedSongLeavesNothingRenderedAhead) {
    audio::Mixer a, b;
    auto sa = Playing(a), sb = Playing(b);
    Pull(a, {1024}, 1024);
    const auto rest = Pull(b, {1024}, 2048);
    sa->Close(true);
    EXPECT_EQ(Pull(a, {1024}, 1024), std::vector<float>(2048, 0.0f));
    ASSERT_TRUE(sa->Open(song));
    sa->Play();
    EXPECT_NE(Pull(a, {1024}, 1024), std::vector<float>(rest.begin() + 2048, rest.end()));
}

// The CPU clock is the test's: every reading moves it on by charge, so each block costs exactly that: a
// third of the whole window's allowance, seven times the block's length of song.
TEST_F(FluidSequencerTest, ASongThatCannotKeepUpIsStoppedReportedOnceAndNotTriedAgain) {
    audio::Mixer m;
    double now = 0, charge = kBlockCharge;
    auto seq = audio::MakeFluidSequencer(m, audio::FindSoundFont(), [&] { return now += charge; });
    const auto denseBytes = soundtest::DenseNotesMidi();
    const std::string dense = dir.File("dense.mid", denseBytes);
    ASSERT_TRUE(seq->Open(dense));
    seq->Play();
    testing::internal::CaptureStderr();
    Pull(m, {1024}, audio::kRate / 2);
    EXPECT_EQ(seq->Mode(), "stopped");
    EXPECT_EQ(seq->Mode(), "stopped");
    EXPECT_EQ(Pull(m, {1024}, 8192), std::vector<float>(2 * 8192, 0.0f)) << "a stopped song renders on";
    seq->Close(true);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(dense), std::string::npos) << err;
    EXPECT_FALSE(seq->Open(dense));
    EXPECT_FALSE(seq->Open(dir.File("renamed.mid", denseBytes)));
    EXPECT_EQ(seq->Mode(), std::nullopt);
    // The next song, at a small cost, plays through.
    charge = 0.001;
    ASSERT_TRUE(seq->Open(song));
    seq->Play();
    EXPECT_GT(soundtest::Rms(Pull(m, {1024}, audio::kRate)), 0.001);
    EXPECT_EQ(seq->Mode(), "playing");
}

// A GM System On in the middle of a held chord: the chord sounds on as if it were not there.
TEST_F(FluidSequencerTest, SystemExclusiveMessagesDoNotReachTheSynthesizer) {
    const std::vector<uint8_t> notes = {0x00, 0xC0, 0x00, 0x00, 0x90, 0x3C, 0x60, 0x00, 0x90, 0x40, 0x60};
    const std::vector<uint8_t> release = {0x80, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    auto file = [&](const std::vector<uint8_t>& middle) {
        std::vector<uint8_t> track = notes;
        track.insert(track.end(), middle.begin(), middle.end());
        track.insert(track.end(), release.begin(), release.end());
        return soundtest::OneTrackMidi(track);
    };
    // 1.5 s, as one delta or as 0.5 s, the message and 1 s.
    const auto plain = dir.File("plain.mid", file({0x8B, 0x20}));
    const auto reset =
        dir.File("reset.mid", file({0x83, 0x60, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x87, 0x40}));
    audio::Mixer a, b;
    auto sa = audio::MakeFluidSequencer(a, audio::FindSoundFont()),
         sb = audio::MakeFluidSequencer(b, audio::FindSoundFont());
    ASSERT_TRUE(sa->Open(plain));
    ASSERT_TRUE(sb->Open(reset));
    sa->Play(), sb->Play();
    const auto expected = Pull(a, {1024}, audio::kRate * 2);
    EXPECT_GT(soundtest::Rms(expected, audio::kRate, audio::kRate * 14 / 5), 0.001);  // 0.5 to 1.4 s
    EXPECT_EQ(Pull(b, {1024}, audio::kRate * 2), expected);
}

// The game's songs, named in order.
std::vector<std::filesystem::path> ShippedSongs() {
    std::vector<std::filesystem::path> songs;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(GH_DATA_DIR) / "music"))
        if (e.path().extension() == ".mid") songs.push_back(e.path());
    std::sort(songs.begin(), songs.end());
    return songs;
}

// On a machine eight times slower (every block charged eight times its thread's CPU time) each of the game's
// songs plays to its end, and nothing is reported.
TEST_F(FluidSequencerTest, TheGamesSongsPlayToTheirEndOnAMachineEightTimesSlower) {
    const auto songs = ShippedSongs();
    ASSERT_EQ(songs.size(), 3u);
    for (const auto& song : songs) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(platform::ReadRegularFile(song, audio::kMaxMidiBytes, bytes));
        const double length = audio::SongSeconds(bytes);
        ASSERT_GT(length, 30) << song;
        audio::Mixer m;
        auto seq = audio::MakeFluidSequencer(m, audio::FindSoundFont(),
                                             [] { return 8 * platform::ThreadCpuSeconds(); });
        ASSERT_TRUE(seq->Open(song.string()));
        seq->Play();
        testing::internal::CaptureStderr();
        std::vector<float> period(2 * 4096);
        int frames = 0;
        while (frames < (length + 30) * audio::kRate && seq->Mode() == "playing") {
            m.Render(period.data(), 4096);
            frames += 4096;
        }
        EXPECT_EQ(seq->Mode(), "stopped") << song;
        seq->Close(true);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << song;
        EXPECT_GE(frames, length * audio::kRate) << song;
    }
}

// The first 20 s of the game's first song through the thread's real CPU clock, on a busy machine too: never
// stopped, they come out sample for sample as they do when rendering costs nothing.
TEST_F(FluidSequencerTest, AShippedSongPlaysUnchanged) {
    const auto songs = ShippedSongs();
    ASSERT_FALSE(songs.empty());
    auto render = [&](audio::CpuClock clock) {
        audio::Mixer m;
        auto seq = audio::MakeFluidSequencer(m, audio::FindSoundFont(), std::move(clock));
        EXPECT_TRUE(seq->Open(songs.front().string()));
        seq->Play();
        std::vector<float> all, period(2048);
        for (int i = 0; i < 20 * audio::kRate / 1024 && seq->Mode() == "playing"; ++i) {
            m.Render(period.data(), 1024);
            all.insert(all.end(), period.begin(), period.end());
        }
        return all;
    };
    const auto free = render([] { return 0.0; });
    EXPECT_GT(free.size(), size_t{2 * audio::kRate * 19});
    EXPECT_TRUE(render({}) == free);
}

// Without a SoundFont (none named, a name that is not there, a file that is not one) the songs still open and
// play, silently, and standard error says once in the run why and what to do; the first song tells it.
TEST(FluidSequencerNoSoundFont, SaysOnceThatTheMusicIsOffAndWhatToInstall) {
    soundtest::TempDir dir;
    const std::string song = dir.File("song.mid", soundtest::ChordMidi(3));
    const std::string notFont = dir.File("notes.sf2", std::vector<uint8_t>(64, 'x'));
    audio::Mixer m;
    testing::internal::CaptureStderr();
    auto missing = audio::MakeFluidSequencer(m, (dir.path / "missing.sf2").string());
    const std::string before = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(missing->Open(song));
    missing->Play();
    EXPECT_LT(soundtest::Rms(Pull(m, {1024}, audio::kRate / 2)), 1e-6);
    EXPECT_TRUE(missing->Open(song));
    for (const std::string& font : {std::string(), notFont}) {
        auto other = audio::MakeFluidSequencer(m, font);
        EXPECT_TRUE(other->Open(song));
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(before, "") << "said before any song was opened";
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("Music is off: " + (dir.path / "missing.sf2").string() +
                            " is not a SoundFont that can be read.",
                        0),
              0u)
        << err;
    for (const char* word : {"fluid-soundfont-gm", "timgm6mb-soundfont", "GLIMMERHOLD_SOUNDFONT"})
        EXPECT_NE(err.find(word), std::string::npos) << word << " not in: " << err;
}

}  // namespace
