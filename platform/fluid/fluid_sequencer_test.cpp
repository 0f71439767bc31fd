// The synthesizer renders ahead of the output device: the music must not depend on how the device cuts its
// periods, and a closed song must not leave what was rendered ahead to the next one.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio_mix.h"
#include "platform/audio_testing.h"
#include "platform/fluid/fluid_sequencer.h"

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

}  // namespace
