/*
 * Drives OSound and OSoundData against the headless audio back end. Each test starts from a reset
 * back end and a started OSound, writes WAV files into a temporary folder and plays them. It then
 * pulls mixed output frames and reads the back end's log of calls. The checks cover attenuation,
 * overlap against the single shared voice, image ownership across reloads, refused files, a
 * missing device, lost buffers, restoring the line and mode switches.
 */
#include "engine/sound/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio_testing.h"
#include "platform/headless/headless_audio.h"

namespace {

using platform::MixerLineKind;
using soundtest::ConstantWav;

constexpr int16_t kHalf = 16384;  // 0.5 full scale

class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Start runs after the reset, so the line values it saves come from a fresh back end.
        headless::ResetAudio();
        sound.Start();
    }
    void TearDown() override {
        sound.Shutdown();
        headless::ResetAudio();
    }
    std::string Wav(const std::string& name, int16_t value, int frames) {
        return dir.File(name, ConstantWav(value, frames));
    }
    // Left channel of the next frames.
    static std::vector<float> Pull(int frames) {
        const auto all = headless::PullAudio(frames);
        std::vector<float> left;
        // Output is interleaved stereo with the left sample first, so the even indices give one
        // value per frame.
        for (size_t i = 0; i < all.size(); i += 2) left.push_back(all[i]);
        return left;
    }
    static size_t Count(const std::vector<std::string>& calls, const std::string& prefix) {
        // rfind at position 0 matches only at the start, so this counts the log entries that begin
        // with prefix.
        return std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }
    soundtest::TempDir dir;
    OSound sound;
};

TEST_F(SoundTest, DirectSoundPlaysAtTheAttenuationOfTheVolume) {
    ASSERT_TRUE(sound.SetDirectSoundMode(true));
    ASSERT_TRUE(sound.LoadSound(0, Wav("a.wav", kHalf, 4410)));
    // Volume 1 gives 3000/65535 - 3000 = -2999.95, which truncates to -2999, so only 0 reaches
    // -3000.
    const struct { int volume, attenuation; } table[] = {{65535, 0}, {32768, -1499}, {1, -2999}, {0, -3000}};
    for (const auto& row : table) {
        EXPECT_EQ(OSoundData::Attenuation(row.volume), row.attenuation);
        sound.SetVolume(row.volume);
        sound.Play(0);
        const auto out = Pull(4410);
        // Attenuation is in hundredths of a dB, so the gain is 10^(att/100/20). At -1499 a 0.5
        // sample comes out near 0.089.
        const float expected = 0.5f * std::pow(10.0f, row.attenuation / 2000.0f);
        EXPECT_NEAR(out[100], expected, 1e-5) << row.volume;
        EXPECT_NEAR(soundtest::Rms(out), expected, 1e-5) << row.volume;
        const auto calls = headless::SoundCalls();
        ASSERT_GE(calls.size(), 2u);
        // Play sets the volume and then plays, so the log ends with this pair.
        EXPECT_EQ(calls[calls.size() - 2], "attenuation 1 " + std::to_string(row.attenuation));
        EXPECT_EQ(calls.back(), "play 1");
    }
    // -30 dB is quiet, not silent.
    EXPECT_GT(0.5f * std::pow(10.0f, -1.5f), 0.01f);
}

TEST_F(SoundTest, DirectSoundOverlapsEffectsAndDoesNotRestartASoundingOne) {
    ASSERT_TRUE(sound.SetDirectSoundMode(true));
    sound.SetVolume(65535);
    ASSERT_TRUE(sound.LoadSound(0, Wav("a.wav", 8192, 1000)));  // 0.25
    ASSERT_TRUE(sound.LoadSound(1, Wav("b.wav", 4096, 3000)));  // 0.125
    sound.Play(0);
    sound.Play(1);
    auto out = Pull(600);
    // Both effects start on the first frame and mix by sum: 0.25 + 0.125.
    EXPECT_FLOAT_EQ(out[0], 0.375f);
    sound.Play(0);  // still sounding: goes on
    out = Pull(600);
    // Effect 0 played 600 of its 1000 frames in the first pull, so 400 remain: index 399 is its
    // last frame, and from index 400 only effect 1 sounds.
    EXPECT_FLOAT_EQ(out[399], 0.375f);
    EXPECT_FLOAT_EQ(out[400], 0.125f);  // effect 0 ended after its 1000 frames
    sound.Play(0);                      // finished: plays again from its start
    out = Pull(1000);
    // Effect 1 has played 1200 of its 3000 frames, so it still sounds under all 1000 frames of the
    // replay.
    EXPECT_FLOAT_EQ(out[999], 0.375f);
    out = Pull(100);
    EXPECT_FLOAT_EQ(out[0], 0.125f);
}

TEST_F(SoundTest, PlaySoundModeDropsASecondEffectWhileOneSounds) {
    // At full line volume the output equals the sample value.
    sound.SetVolume(65535);
    ASSERT_TRUE(sound.LoadSound(0, Wav("a.wav", 8192, 1000)));
    ASSERT_TRUE(sound.LoadSound(1, Wav("b.wav", 4096, 1000)));
    sound.Play(0);
    // The shared voice is busy and restart is false, so the second effect is dropped, not queued,
    // as the log records.
    sound.Play(1);
    auto out = Pull(1000);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[999], 0.25f);
    const auto calls = headless::SoundCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "playsound 2044 nostop accepted");
    EXPECT_EQ(calls[1], "playsound 2044 nostop dropped");
    // The first effect finished within the 1000 frames pulled above, so the voice takes this one.
    sound.Play(1);  // the voice is free again
    EXPECT_FLOAT_EQ(Pull(10)[0], 0.125f);
    // restart = true stops the current one.
    sound.Play(0, true);
    EXPECT_FLOAT_EQ(Pull(10)[0], 0.25f);
}

TEST_F(SoundTest, NothingReachesTheBackEndWhenDisabledOrNotLoaded) {
    ASSERT_TRUE(sound.LoadSound(0, Wav("a.wav", kHalf, 100)));
    sound.enabled = 0;
    // When disabled, Play returns before either mode's path. An unknown id returns at the lookup.
    sound.Play(0);
    sound.Play(3);
    ASSERT_TRUE(sound.SetDirectSoundMode(true));
    const size_t made = headless::SoundCalls().size();  // the buffer's creation and fill
    sound.Play(0);
    EXPECT_EQ(headless::SoundCalls().size(), made);
    sound.enabled = 1;  // read on every play
    // An unknown id stays silent even when enabled.
    sound.Play(3);
    EXPECT_EQ(headless::SoundCalls().size(), made);
    sound.Play(0);
    EXPECT_EQ(headless::SoundCalls().back(), "play 1");
    EXPECT_GT(soundtest::Rms(Pull(100)), 0.0);
}

TEST_F(SoundTest, TheVoiceOwnsWhatItPlaysAcrossUnloadAndReload) {
    sound.SetVolume(65535);
    ASSERT_TRUE(sound.LoadSound(0, Wav("a.wav", 8192, 2000)));
    sound.Play(0);
    Pull(10);
    ASSERT_TRUE(sound.LoadSound(0, Wav("b.wav", 4096, 2000)));  // reload frees the old image
    // The voice still plays a.wav's 0.25 after the reload and after everything is unloaded,
    // because it holds its own copy of the image.
    EXPECT_FLOAT_EQ(Pull(10)[0], 0.25f);
    sound.UnloadSound(-1);
    EXPECT_FLOAT_EQ(Pull(10)[0], 0.25f);
    EXPECT_FALSE(sound.IsLoaded(0));
}

TEST_F(SoundTest, ReloadReplacesAndAMissingFileRemovesTheOldEffect) {
    ASSERT_TRUE(sound.SetDirectSoundMode(true));
    sound.SetVolume(65535);
    ASSERT_TRUE(sound.LoadSound(2, Wav("a.wav", 8192, 100)));
    ASSERT_TRUE(sound.LoadSound(2, Wav("b.wav", 4096, 100)));
    sound.Play(2);
    // The second load replaced the first one, buffer included: 0.125 is b.wav.
    EXPECT_FLOAT_EQ(Pull(10)[0], 0.125f);
    EXPECT_EQ(sound.sounds.at(2).path, (dir.path / "b.wav").string());
    // LoadSound unloads before reading, so a failed read also removes the earlier effect.
    EXPECT_FALSE(sound.LoadSound(2, (dir.path / "missing.wav").string()));
    EXPECT_FALSE(sound.IsLoaded(2));
    EXPECT_FALSE(sound.LoadSound(3, dir.path.string()));  // a folder
}

TEST_F(SoundTest, BadFilesGetNoBufferAndFallBackToTheSharedVoice) {
    ASSERT_TRUE(sound.SetDirectSoundMode(true));
    auto past = ConstantWav(kHalf, 100);
    past[40] += 1;  // data size one past the end
    auto huge = ConstantWav(kHalf, 100);
    huge[40] = 0xF0, huge[41] = huge[42] = huge[43] = 0xFF;
    const std::vector<uint8_t> tiny(20, 0);
    int id = 0;
    for (const std::vector<uint8_t>* bytes :
         std::initializer_list<const std::vector<uint8_t>*>{&past, &huge, &tiny}) {
        // Each file reads, so LoadSound succeeds, but NewSoundData refuses the image and stores
        // null.
        ASSERT_TRUE(sound.LoadSound(id, dir.File("bad" + std::to_string(id) + ".wav", *bytes)));
        EXPECT_EQ(sound.sounds.at(id).soundData, nullptr);
        // Without a buffer, Play falls back to the shared voice, and the log shows the voice
        // dropping the image.
        sound.Play(id);
        EXPECT_EQ(headless::SoundCalls().back(),
                  "playsound " + std::to_string(bytes->size()) + " nostop dropped");
        ++id;
    }
    EXPECT_EQ(soundtest::Rms(Pull(200)), 0.0);
}

TEST_F(SoundTest, DirectSoundIsRefusedWithoutADeviceAndStaysSilent) {
    sound.Shutdown();
    headless::SetAudioDeviceAvailable(false);
    // Start is run again so that it runs after the device has been made unavailable.
    sound.Start();
    EXPECT_EQ(sound.startVolume, -1);
    ASSERT_TRUE(sound.LoadSound(0, Wav("a.wav", kHalf, 100)));
    // When OpenSoundOut fails, the mode is left at 0.
    EXPECT_FALSE(sound.SetDirectSoundMode(true));
    EXPECT_EQ(sound.mode, 0);
    sound.Play(0);
    EXPECT_EQ(headless::SoundCalls().back(), "playsound 244 nostop dropped");
    sound.SetVolume(100);  // no line: nothing
    EXPECT_EQ(sound.volume, 100);
}

TEST_F(SoundTest, ALostBufferIsRestoredAndRefilledOnItsNextPlay) {
    ASSERT_TRUE(sound.SetDirectSoundMode(true));
    sound.SetVolume(65535);
    ASSERT_TRUE(sound.LoadSound(4, Wav("a.wav", kHalf, 500)));
    // The buffer is marked lost, so Play goes through Restore, then FillBuffer, then play.
    headless::LoseSoundBuffers();
    sound.Play(4);
    const auto calls = headless::SoundCalls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[calls.size() - 3], "restore 1");
    EXPECT_EQ(calls[calls.size() - 2], "fill 1 1000");
    EXPECT_EQ(calls.back(), "play 1");
    EXPECT_FLOAT_EQ(Pull(10)[0], 0.5f);
}

TEST_F(SoundTest, VolumeGoesToTheLineOnlyInPlaySoundModeAndTheLineIsPutBack) {
    sound.Shutdown();
    headless::SetLineValues(MixerLineKind::WaveOut, 1000, 2000);
    sound.Start();
    EXPECT_EQ(sound.startVolume, 1000);
    sound.SetVolume(30000);  // the saved volume, applied before the switch
    EXPECT_EQ(headless::LineValues(MixerLineKind::WaveOut), (std::vector<uint32_t>{30000, 30000}));
    ASSERT_TRUE(sound.SetDirectSoundMode(true));
    // In DirectSound mode SetVolume reaches only the buffers, so the line keeps 30000.
    sound.SetVolume(500);
    EXPECT_EQ(headless::LineValues(MixerLineKind::WaveOut), (std::vector<uint32_t>{30000, 30000}));
    sound.Shutdown();  // in DirectSound mode too, and every channel
    EXPECT_EQ(headless::LineValues(MixerLineKind::WaveOut), (std::vector<uint32_t>{1000, 2000}));
    // This leaves the object started, as SetUp did, for TearDown.
    sound.Start();
}

TEST_F(SoundTest, PlaySoundModeFollowsTheWaveOutLine) {
    ASSERT_TRUE(sound.LoadSound(0, Wav("a.wav", kHalf, 1000)));
    // In PlaySound mode the volume is the line's, so 0 silences the shared voice.
    sound.SetVolume(0);
    sound.Play(0);
    EXPECT_EQ(soundtest::Rms(Pull(1000)), 0.0);
    sound.SetVolume(32768);
    sound.Play(0);
    // At line volume 32768 of 65535, the 0.5 sample plays at about 0.25.
    EXPECT_NEAR(Pull(10)[0], 0.5f * 32768 / 65535, 1e-6);
    // The effect is let finish so that a busy voice does not drop the next Play.
    Pull(1000);
    sound.WaveOutLine()->DisableLine();
    // A disabled line is silent at any volume.
    sound.Play(0);
    EXPECT_EQ(soundtest::Rms(Pull(1000)), 0.0);
    sound.WaveOutLine()->EnableLine();
}

TEST_F(SoundTest, SwitchingModesBuildsAndDropsBuffersAndConvertsFormats) {
    sound.SetVolume(65535);
    // 8-bit stereo at 22050 Hz: twice as many output frames.
    ASSERT_TRUE(sound.LoadSound(0, dir.File("t.wav", soundtest::ToneWav(440, 2205, 22050, 8, 2))));
    ASSERT_TRUE(sound.SetDirectSoundMode(true));
    // Switching on builds a buffer for the effect that was loaded before.
    ASSERT_NE(sound.sounds.at(0).soundData, nullptr);
    // Asking for the mode already on does nothing and reports success.
    EXPECT_TRUE(sound.SetDirectSoundMode(true));
    sound.Play(0);
    const auto out = Pull(4410 + 100);
    // 2205 frames at 22050 Hz fill 4410 output frames, so the tone covers the first 4410 frames
    // and the 100 after them are silent.
    EXPECT_GT(soundtest::Rms(out, 0, 4410), 0.3);
    EXPECT_EQ(soundtest::Rms(out, 4410), 0.0);
    // Switching off frees every buffer and the device but keeps the images loaded.
    EXPECT_TRUE(sound.SetDirectSoundMode(false));
    EXPECT_EQ(sound.mode, 0);
    EXPECT_EQ(sound.sounds.at(0).soundData, nullptr);
    EXPECT_FALSE(sound.HasDevice());
    EXPECT_TRUE(sound.IsLoaded(0));
}

TEST(SoundDataTest, ReadSamplesPadsWithTheSilenceOfTheFormat) {
    for (uint16_t bits : {8, 16}) {
        auto wav = std::make_shared<const std::vector<uint8_t>>(soundtest::ToneWav(100, 4, 8000, bits, 1));
        OSoundData data(nullptr);
        ASSERT_TRUE(data.MapWaveFile(wav));
        const uint32_t size = data.GetDataSize();
        std::vector<uint8_t> out(size + 6, 0x55);
        // A read of size + 4 returns size and pads exactly 4 bytes. out[size + 4] keeps its 0x55,
        // which shows the padding stops at length.
        EXPECT_EQ(data.ReadSamples(out.data(), size + 4), size);
        EXPECT_EQ(out[size + 3], bits == 8 ? 128 : 0);
        EXPECT_EQ(out[size + 4], 0x55);
        EXPECT_EQ(data.ReadSamples(out.data(), 4), 0u);  // at the end
        data.Rewind();
        // Rewind puts the read position back at the start of the data chunk.
        EXPECT_EQ(data.ReadSamples(out.data(), 2), 2u);
        data.UnmapWaveFile();
        EXPECT_EQ(data.GetDataSize(), 0u);
        // MapWaveFile works without a device, but Load needs one.
        EXPECT_FALSE(data.Load(wav));  // no device
    }
}

}  // namespace

TEST_F(SoundTest, DirectSoundModeComesBackAfterAShutdownAndAStart) {
    ASSERT_TRUE(sound.SetDirectSoundMode(true));
    // Shutdown sets mode to 0 and drops the device, so DirectSound has to be switched on again
    // after Start.
    sound.Shutdown();
    EXPECT_EQ(sound.mode, 0);
    sound.Start();
    ASSERT_TRUE(sound.SetDirectSoundMode(true));
    EXPECT_TRUE(sound.HasDevice());
    ASSERT_TRUE(sound.LoadSound(0, Wav("a.wav", kHalf, 441)));
    sound.Play(0);
    // The single Play reaches the new device's buffer once.
    EXPECT_EQ(Count(headless::SoundCalls(), "play "), 1u);
}
