// The SDL output end to end, offline: SDL's disk driver writes what the device plays to a file, which is
// then measured. Effects at two attenuations, then a generated song through the synthesizer.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/audio_testing.h"
#include "platform/file_read.h"
#include "platform/fluid/fluid_sequencer.h"
#include "platform/mixer.h"
#include "platform/sequencer.h"
#include "platform/sound_out.h"

namespace {

using namespace std::chrono_literals;

// The file is read as native floats, capped at 1 << 30 bytes; the integer division drops any
// trailing bytes that do not make a whole float.
std::vector<float> ReadFloats(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    platform::ReadRegularFile(path, size_t{1} << 30, bytes);
    std::vector<float> out(bytes.size() / sizeof(float));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    return out;
}

// RMS of each 10 ms window of the left channel.
std::vector<double> Windows(const std::vector<float>& s) {
    // 441 frames make 10 ms only at 44100 frames a second. The samples are interleaved stereo, so
    // frame i's left sample is s[2 * i].
    constexpr size_t kWin = 441;
    std::vector<double> w;
    // Only whole windows count. For example, 1000 frames (2000 samples) give windows at 0 and 441;
    // the window at 882 would need 2646 samples, so the tail is dropped.
    for (size_t at = 0; (at + kWin) * 2 <= s.size(); at += kWin) {
        double sum = 0;
        for (size_t i = at; i < at + kWin; ++i) sum += double{s[2 * i]} * s[2 * i];
        w.push_back(std::sqrt(sum / kWin));
    }
    return w;
}

TEST(SdlAudio, PlaysEffectsAndMusicThroughTheDevice) {
    soundtest::TempDir dir;
    const auto raw = dir.path / "out.raw";
    // Both variables must be set before OpenSoundOut so that SDL opens the disk driver and writes
    // to this file.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);

    auto out = platform::OpenSoundOut();
    ASSERT_NE(out, nullptr) << "no audio device";
    const auto wav = soundtest::ToneWav(440, 11025 * 3 / 10, 11025, 8, 1);  // 0.3 s at 11 kHz, 8-bit
    audio::WavInfo info;
    ASSERT_TRUE(audio::ParseWav(wav.data(), wav.size(), info));
    auto buffer = out->CreateBuffer(info.format, info.dataSize);
    ASSERT_NE(buffer, nullptr);
    buffer->Fill(wav.data() + info.dataOffset, info.dataSize);

    // The 600 ms sleeps leave about 0.3 s of silence after each 0.3 s tone, which the burst search
    // below needs in order to split the two bursts.
    buffer->SetAttenuation(0);
    buffer->Play(false);
    std::this_thread::sleep_for(600ms);
    // The printout below calls -1000 "-10 dB", so the expected amplitude ratio is 10^(-10/20) =
    // 10^-0.5 ≈ 0.316.
    buffer->SetAttenuation(-1000);
    buffer->Play(false);
    std::this_thread::sleep_for(600ms);

    const std::string song = dir.File("song.mid", soundtest::ChordMidi(2));
    auto seq = platform::MakeSequencer();
    ASSERT_TRUE(seq->Open(song));
    seq->Play();
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(seq->Mode(), "playing");
    // Everything is torn down before the file is read, so the read sees what the device wrote up
    // to shutdown.
    seq->Close(true);
    seq.reset();
    buffer.reset();
    platform::ShutdownAudio();

    const auto samples = ReadFloats(raw);
    const double seconds = samples.size() / 2.0 / audio::kRate;
    std::printf("disk output: %.2f s\n", seconds);
    // The sleeps alone add up to 0.6 + 0.6 + 1.2 = 2.4 s of playing time.
    EXPECT_GT(seconds, 2.0);
    // The two bursts: runs of windows above a threshold, each about 0.3 s long.
    const auto w = Windows(samples);
    std::vector<std::pair<size_t, size_t>> bursts;
    for (size_t i = 0; i < w.size() && bursts.size() < 2; ++i) {
        if (w[i] < 0.02) continue;
        size_t j = i;
        while (j < w.size() && w[j] >= 0.02) ++j;
        // Setting i = j, followed by the loop's ++i, resumes the search after the first quiet
        // window.
        bursts.push_back({i, j});
        i = j;
    }
    ASSERT_EQ(bursts.size(), 2u);
    auto mean = [&](std::pair<size_t, size_t> b) {
        double sum = 0;
        // The first and last two windows (20 ms each side) are left out, since they may only
        // partly overlap the tone. A 30-window burst averages its middle 26 windows.
        for (size_t i = b.first + 2; i + 2 < b.second; ++i) sum += w[i];
        return sum / static_cast<double>(b.second - b.first - 4);
    };
    const double loud = mean(bursts[0]), quiet = mean(bursts[1]);
    std::printf("effect: %zu ms at RMS %.4f; at -10 dB %zu ms at RMS %.4f; ratio %.4f (expected %.4f)\n",
                (bursts[0].second - bursts[0].first) * 10, loud, (bursts[1].second - bursts[1].first) * 10,
                quiet, quiet / loud, std::pow(10.0, -0.5));
    // 300 ± 20 ms means the burst must span 28 to 32 windows.
    EXPECT_NEAR((bursts[0].second - bursts[0].first) * 10, 300, 20);
    EXPECT_NEAR(quiet / loud, std::pow(10.0, -0.5), 0.01);
    // A sine with peak 0.5 has an RMS of 0.5/√2 ≈ 0.354.
    EXPECT_NEAR(loud, 0.5 / std::sqrt(2.0), 0.02);
    // The music after the second burst.
    const size_t musicFrom = bursts[1].second + 10;
    double music = 0;
    for (size_t i = musicFrom; i < w.size(); ++i) music = std::max(music, w[i]);
    std::printf("music: peak window RMS %.4f (SoundFont: %s)\n", music, audio::FindSoundFont().c_str());
    // The music level is asserted only when FindSoundFont returns a path; otherwise it is only
    // printed.
    if (!audio::FindSoundFont().empty()) {
        EXPECT_GT(music, 0.005);
    }
}

}  // namespace
