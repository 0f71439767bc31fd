/*
 * Drives OVolumeOut against the headless audio back end, which the fixture resets before and after
 * each test so line values and device availability do not leak between tests. The cases cover
 * reading and writing a two-channel line with 0..65535 bounds, a missing audio device, and how
 * notifications follow gCurrentVolumeOut as objects are built and destroyed.
 */
#include "engine/sound/volume_out.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_audio.h"

namespace {

using platform::MixerLineKind;

class VolumeOutTest : public ::testing::Test {
  protected:
    void SetUp() override { headless::ResetAudio(); }
    void TearDown() override { headless::ResetAudio(); }
};

TEST_F(VolumeOutTest, ReadsChannelZeroSetsEveryChannelAndIgnoresOutOfRange) {
    OVolumeOut line(OVolumeOut::kWaveOut);
    ASSERT_TRUE(line.IsAvailable());
    EXPECT_EQ(line.GetMinimum(), 0);
    EXPECT_EQ(line.GetMaximum(), 65535);
    EXPECT_GT(line.GetSteps(), 0);
    headless::SetLineValues(MixerLineKind::WaveOut, 1000, 2000);
    EXPECT_EQ(line.GetVolume(), 1000);
    EXPECT_EQ(line.GetChannelVolumes(), (std::vector<uint32_t>{1000, 2000}));
    // Both values lie above the maximum 65535; the second is what -1 becomes as a uint32_t.
    for (uint32_t bad : {65536u, 0xFFFFFFFFu}) {
        line.SetVolume(bad);
        EXPECT_EQ(headless::LineValues(MixerLineKind::WaveOut), (std::vector<uint32_t>{1000, 2000})) << bad;
    }
    line.SetVolume(5000);
    EXPECT_EQ(headless::LineValues(MixerLineKind::WaveOut), (std::vector<uint32_t>{5000, 5000}));
    // The balance comes back whole.
    line.SetChannelVolumes({1000, 2000});
    EXPECT_EQ(headless::LineValues(MixerLineKind::WaveOut), (std::vector<uint32_t>{1000, 2000}));
    // Only the line's own kind changed.
    EXPECT_EQ(headless::LineValues(MixerLineKind::Synthesizer), (std::vector<uint32_t>{65535, 65535}));
}

TEST_F(VolumeOutTest, WithoutAMixerEverythingReportsNoControl) {
    headless::SetAudioDeviceAvailable(false);
    // Cleared first so the check below proves the constructor never set it when the mixer fails to
    // open.
    gCurrentVolumeOut = nullptr;
    OVolumeOut line(OVolumeOut::kSynthesizer);
    EXPECT_FALSE(line.IsAvailable());
    // OpenMixer failed, so the constructor returned before setting the global.
    EXPECT_EQ(gCurrentVolumeOut, nullptr);
    EXPECT_EQ(line.GetVolume(), -1);
    EXPECT_EQ(line.GetMinimum(), -1);
    EXPECT_EQ(line.GetMaximum(), -1);
    EXPECT_EQ(line.GetSteps(), -1);
    EXPECT_FALSE(line.EnableLine());
    line.SetVolume(100);
    EXPECT_TRUE(line.GetChannelVolumes().empty());
}

// Globals because ChangeCallback is a plain function pointer and cannot capture test locals.
int gCalls = 0, gLastVolume = 0;
uint32_t gLastUser = 0;
void Record(int v, uint32_t user) {
    ++gCalls, gLastVolume = v, gLastUser = user;
}

TEST_F(VolumeOutTest, NotificationsReachOnlyTheCurrentObjectAndItsOwnControl) {
    gCalls = 0;
    {
        OVolumeOut wave(OVolumeOut::kWaveOut);
        EXPECT_EQ(gCurrentVolumeOut, &wave);
        OVolumeOut synth(OVolumeOut::kSynthesizer);
        EXPECT_EQ(gCurrentVolumeOut, &synth);
        wave.SetChangeCallback(Record, 7);
        synth.SetChangeCallback(Record, 9);
        // The synthesizer object is current, so the wave control's notification reaches it and is
        // dropped by its control-id check.
        headless::SetLineValues(MixerLineKind::WaveOut, 300, 300);  // for the wave line: lost
        EXPECT_EQ(gCalls, 0);
        headless::SetLineValues(MixerLineKind::Synthesizer, 400, 500);
        EXPECT_EQ(gCalls, 1);
        EXPECT_EQ(gLastVolume, 400);
        // 9 is the user value given with the synthesizer's callback, so the right object answered.
        EXPECT_EQ(gLastUser, 9u);
        synth.SetVolume(600);  // the program's own change is not news
        EXPECT_EQ(gCalls, 1);
        // Destroying either one clears the pointer, also when it pointed at the other.
        {
            OVolumeOut third(OVolumeOut::kSpeakers);
            EXPECT_EQ(gCurrentVolumeOut, &third);
        }
        // wave and synth are still alive, yet neither receives notifications from here on.
        EXPECT_EQ(gCurrentVolumeOut, nullptr);
    }
    EXPECT_EQ(gCurrentVolumeOut, nullptr);
}

}  // namespace
