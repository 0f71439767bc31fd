#include "platform/audio_mix.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace {

using audio::BuildWav;
using audio::MakePcmFormat;

std::vector<uint8_t> Pcm16(std::initializer_list<int16_t> values) {
    std::vector<uint8_t> out;
    for (int16_t v : values)
        out.push_back(static_cast<uint8_t>(v & 0xFF)), out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    return out;
}

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = v & 0xFF, b[at + 1] = v >> 8;
}

// Inserts a chunk before the data chunk of a canonical image.
std::vector<uint8_t> WithChunkBeforeData(std::vector<uint8_t> wav, const char* id,
                                         std::vector<uint8_t> body) {
    std::vector<uint8_t> chunk(id, id + 4);
    const uint32_t n = static_cast<uint32_t>(body.size());
    for (int i = 0; i < 4; ++i) chunk.push_back(static_cast<uint8_t>(n >> (8 * i)));
    chunk.insert(chunk.end(), body.begin(), body.end());
    if (n & 1) chunk.push_back(0);
    wav.insert(wav.begin() + 36, chunk.begin(), chunk.end());
    return wav;
}

TEST(WavParse, AcceptsTheCanonicalForm) {
    const auto wav = BuildWav(MakePcmFormat(1, 22050, 16), Pcm16({1, 2, 3}));
    ASSERT_EQ(wav.size(), 44u + 6);
    audio::WavInfo info;
    ASSERT_TRUE(audio::ParseWav(wav.data(), wav.size(), info));
    EXPECT_EQ(info.dataOffset, 44u);
    EXPECT_EQ(info.dataSize, 6u);
    EXPECT_EQ(info.format.samplesPerSec, 22050u);
    EXPECT_EQ(info.format.bitsPerSample, 16);
}

TEST(WavParse, FindsTheDataPastOtherChunksAndLongerFormats) {
    const auto base = BuildWav(MakePcmFormat(2, 44100, 16), Pcm16({100, -100, 200, -200}));
    // A LIST chunk (odd size, padded) before the data.
    auto list = WithChunkBeforeData(base, "LIST", {'I', 'N', 'F', 'O', 'x'});
    // An 18-byte format chunk (with cbSize).
    auto fmt18 = base;
    fmt18.insert(fmt18.begin() + 36, {0, 0});
    PutU32(fmt18, 16, 18);
    // Extensible with the PCM sub-format.
    auto ext = base;
    std::vector<uint8_t> extra = {22, 0, 16,   0, 3,    0, 0, 0,    1, 0,    0,    0,
                                  0,  0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71};
    ext.insert(ext.begin() + 36, extra.begin(), extra.end());
    PutU32(ext, 16, 40);
    PutU16(ext, 20, 0xFFFE);
    for (const auto* wav : {&list, &fmt18, &ext}) {
        audio::WavInfo info;
        std::string why;
        ASSERT_TRUE(audio::ParseWav(wav->data(), wav->size(), info, &why)) << why;
        ASSERT_EQ(info.dataSize, 8u);
        EXPECT_EQ(std::memcmp(wav->data() + info.dataOffset, base.data() + 44, 8), 0);
    }
}

TEST(WavParse, RefusesBadImages) {
    const auto good = BuildWav(MakePcmFormat(1, 8000, 8), std::vector<uint8_t>(100, 128));
    // Header fields patched at a byte offset with a 16- or 32-bit value.
    struct Patch {
        size_t at;
        int width;
        uint32_t value;
    };
    const struct {
        const char* name;
        std::vector<Patch> patches;
    } patched[] = {
        {"not RIFF", {{0, 16, 'X'}}},
        {"data size past the end", {{40, 32, 101}}},
        {"data size near 2^32", {{40, 32, 0xFFFFFFF0u}}},
        {"format size near 2^32", {{16, 32, 0xFFFFFFFFu}}},
        {"float samples", {{20, 16, 3}}},
        {"24-bit", {{34, 16, 24}, {32, 16, 3}}},
        {"three channels", {{22, 16, 3}, {32, 16, 3}}},
        {"block align mismatch", {{32, 16, 2}}},
        {"rate 0", {{24, 32, 0}}},
        {"format chunk of 14", {{16, 32, 14}}},
        {"extensible with a short chunk", {{20, 16, 0xFFFE}}},
    };
    for (const auto& c : patched) {
        auto bytes = good;
        for (const auto& p : c.patches) {
            if (p.width == 16)
                PutU16(bytes, p.at, static_cast<uint16_t>(p.value));
            else
                PutU32(bytes, p.at, p.value);
        }
        audio::WavInfo info;
        EXPECT_FALSE(audio::ParseWav(bytes.data(), bytes.size(), info)) << c.name;
    }
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cut[] = {
        {"empty", {}},
        {"43 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 43)},
        {"no data chunk", std::vector<uint8_t>(good.begin(), good.begin() + 36)},
        // An effect longer than a minute at the output rate.
        {"too long", BuildWav(MakePcmFormat(1, 1000, 8), std::vector<uint8_t>(61 * 1000, 128))},
    };
    for (const auto& c : cut) {
        audio::WavInfo info;
        EXPECT_FALSE(audio::ParseWav(c.bytes.data(), c.bytes.size(), info)) << c.name;
    }
}

TEST(WavConvert, MapsSampleFormatsAndRates) {
    // 8-bit unsigned mono: 128 is silence, both channels the same.
    auto f8 = MakePcmFormat(1, 44100, 8);
    const uint8_t b8[] = {0, 128, 255};
    auto out = audio::ConvertToOutput(f8, b8, 3);
    ASSERT_EQ(out.size(), 6u);
    EXPECT_FLOAT_EQ(out[0], -1.0f);
    EXPECT_FLOAT_EQ(out[1], -1.0f);
    EXPECT_FLOAT_EQ(out[2], 0.0f);
    EXPECT_NEAR(out[4], 127 / 128.0f, 1e-6);
    // 16-bit stereo keeps left and right.
    auto s16 = Pcm16({16384, -16384});
    out = audio::ConvertToOutput(MakePcmFormat(2, 44100, 16), s16.data(), s16.size());
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], -0.5f);
    // 22050 Hz doubles the length and interpolates between samples.
    auto ramp = Pcm16({0, 8192, 16384});
    out = audio::ConvertToOutput(MakePcmFormat(1, 22050, 16), ramp.data(), ramp.size());
    ASSERT_EQ(out.size() / 2, 6u);
    EXPECT_FLOAT_EQ(out[2], 0.125f);
    EXPECT_FLOAT_EQ(out[4], 0.25f);
    // A whole second at 11025 Hz lasts one output second.
    EXPECT_EQ(audio::ConvertedFrames(MakePcmFormat(1, 11025, 8), 11025), 44100u);
    EXPECT_EQ(audio::ConvertedFrames(MakePcmFormat(2, 48000, 16), 48000 * 4), 44100u);
    // A partial frame is ignored.
    EXPECT_EQ(audio::ConvertedFrames(MakePcmFormat(2, 44100, 16), 7), 1u);
}

TEST(WavConvert, AttenuationGain) {
    EXPECT_FLOAT_EQ(audio::AttenuationGain(0), 1.0f);
    EXPECT_NEAR(audio::AttenuationGain(-2000), 0.1f, 1e-6);
    EXPECT_NEAR(audio::AttenuationGain(-3000), std::pow(10.0, -1.5), 1e-6);
    EXPECT_FLOAT_EQ(audio::AttenuationGain(500), 1.0f);
}

audio::Samples Dc(float value, size_t frames) {
    return std::make_shared<const std::vector<float>>(frames * 2, value);
}

TEST(Mixer, SharedVoiceDropsWhileBusyAndOwnsItsSamples) {
    audio::Mixer m;
    auto first = Dc(0.25f, 100);
    EXPECT_TRUE(m.PlayShared(first, false));
    first.reset();  // the voice keeps its own reference
    EXPECT_FALSE(m.PlayShared(Dc(0.5f, 100), false));
    std::vector<float> out(2 * 60);
    m.Render(out.data(), 60);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_TRUE(m.SharedPlaying());
    EXPECT_TRUE(m.PlayShared(Dc(0.5f, 10), true));  // without "no stop" it replaces
    m.Render(out.data(), 60);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[20], 0.0f);
    EXPECT_FALSE(m.SharedPlaying());
    EXPECT_TRUE(m.PlayShared(Dc(0.1f, 10), false));
}

TEST(Mixer, VoicesOverlapContinueAndRestartWhenFinished) {
    audio::Mixer m;
    const int a = m.NewVoice(), b = m.NewVoice();
    m.SetVoiceSamples(a, Dc(0.25f, 200));
    m.SetVoiceSamples(b, Dc(0.125f, 50));
    m.PlayVoice(a, false);
    m.PlayVoice(b, false);
    std::vector<float> out(2 * 40);
    m.Render(out.data(), 40);
    EXPECT_FLOAT_EQ(out[0], 0.375f);
    m.PlayVoice(b, false);  // sounding: goes on from where it is
    m.Render(out.data(), 20);
    EXPECT_FLOAT_EQ(out[2 * 9], 0.375f);
    EXPECT_FLOAT_EQ(out[2 * 10], 0.25f);  // b ended after 50 frames
    EXPECT_FALSE(m.VoicePlaying(b));
    m.PlayVoice(b, false);  // finished: from its start again
    m.SetVoiceGain(b, 0.5f);
    m.Render(out.data(), 40);
    EXPECT_FLOAT_EQ(out[2 * 39], 0.25f + 0.0625f);
    EXPECT_EQ(m.PlayingVoices(), 2);
    m.DeleteVoice(a);
    m.DeleteVoice(b);
    m.Render(out.data(), 40);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
}

TEST(Mixer, LinesScaleTheirSourcesAndClip) {
    audio::Mixer m;
    int calls = 0;
    const int src = m.AddSource([&](float* out, int frames) {
        ++calls;
        for (int i = 0; i < frames * 2; ++i) out[i] = 0.5f;
        return true;
    });
    int notified = 0;
    const int obs = m.AddLineObserver(audio::Line::Synthesizer, [&] { ++notified; });
    m.SetLineValues(audio::Line::Synthesizer, {65535, 32768}, obs);
    EXPECT_EQ(notified, 0);  // its own change
    m.SetLineValues(audio::Line::Synthesizer, {65535, 0});
    EXPECT_EQ(notified, 1);
    m.SetLineValues(audio::Line::Synthesizer, {65535, 32768});
    m.PlayShared(Dc(0.9f, 10), false);
    m.SetLineValues(audio::Line::WaveOut, {0, 65535});
    std::vector<float> out(20);
    m.Render(out.data(), 10);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 1.0f);  // 0.9 + 0.25, clipped
    m.SetLineMute(audio::Line::Synthesizer, true);
    m.PlayShared(Dc(0.0f, 10), true);
    m.Render(out.data(), 10);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    m.RemoveSource(src);
    m.RemoveLineObserver(obs);
    m.Render(out.data(), 10);
    EXPECT_EQ(calls, 2);
}

// Music alone goes straight into the device's buffer: it must come out as it did when mixed into a cleared
// buffer (scaled by its line, a negative zero as 0), and a silent period must clear what the device left.
TEST(Mixer, MusicWrittenStraightMatchesTheClearedMix) {
    audio::Mixer m;
    std::vector<float> music(2, 0.5f);
    bool sounding = false;
    m.AddSource([&](float* out, int frames) {
        if (!sounding) return false;
        for (int i = 0; i < frames * 2; ++i) out[i] = music[i % 2];
        return true;
    });
    const float half = 32768 / 65535.0f;
    m.SetLineValues(audio::Line::Synthesizer, {65535, 32768});
    std::vector<float> out(20, 7.0f);
    m.Render(out.data(), 10);
    EXPECT_EQ(out, std::vector<float>(20, 0.0f)) << "silence clears the buffer";

    sounding = true;
    music = {-0.0f, 0.5f};
    m.Render(out.data(), 10);
    EXPECT_FALSE(std::signbit(out[0])) << "a negative zero from the music";
    EXPECT_FLOAT_EQ(out[1], 0.5f * half);
    m.SetLineValues(audio::Line::Master, {32768, 65535});
    music = {0.5f, 0.5f};
    m.Render(out.data(), 10);
    EXPECT_FLOAT_EQ(out[18], 0.5f * half);
    EXPECT_FLOAT_EQ(out[19], 0.5f * half);

    // With an effect sounding too, and a second source after the first.
    const int v = m.NewVoice();
    m.SetVoiceSamples(v, Dc(0.25f, 5));
    m.PlayVoice(v, false);
    m.Render(out.data(), 10);
    EXPECT_FLOAT_EQ(out[0], (0.25f + 0.5f) * half);
    EXPECT_FLOAT_EQ(out[1], 0.25f + 0.5f * half);
    EXPECT_FLOAT_EQ(out[18], 0.5f * half);
    m.AddSource([](float* out, int frames) {
        for (int i = 0; i < frames * 2; ++i) out[i] = 0.25f;
        return true;
    });
    m.Render(out.data(), 10);
    EXPECT_FLOAT_EQ(out[0], 0.75f * half);
    EXPECT_FLOAT_EQ(out[1], 0.75f * half);
}

// A latch the music source waits on inside its render until the test opens it.
struct Latch {
    std::mutex mu;
    std::condition_variable cv;
    bool entered = false, open = false;
    void Enter() {
        std::unique_lock lock(mu);
        entered = true;
        cv.notify_all();
        cv.wait(lock, [&] { return open; });
    }
    bool WaitEntered() {
        std::unique_lock lock(mu);
        return cv.wait_for(lock, std::chrono::seconds(30), [&] { return entered; });
    }
    void Open() {
        std::lock_guard lock(mu);
        open = true;
        cv.notify_all();
    }
};

// The main thread's calls never wait for a music source that is still rendering: each returns while the
// source is held inside its render. Only taking a source away waits for that render to end, so it is never
// called after. (The 30 s wait only keeps a broken build from hanging; the order is what is checked.)
TEST(Mixer, MainThreadCallsDoNotWaitForARenderingSource) {
    audio::Mixer m;
    Latch latch;
    std::atomic<int> calls{0};
    const int source = m.AddSource([&](float* out, int frames) {
        ++calls;
        latch.Enter();
        std::fill(out, out + 2 * frames, 0.25f);
        return true;
    });
    const int voice = m.NewVoice();
    m.SetVoiceSamples(voice, Dc(0.5f, 64));
    std::vector<float> out(64);
    std::thread output([&] { m.Render(out.data(), 32); });
    ASSERT_TRUE(latch.WaitEntered());
    auto mainThread = std::async(std::launch::async, [&] {
        m.SetLineValues(audio::Line::Synthesizer, {1000, 2000});
        m.SetLineMute(audio::Line::WaveOut, true);
        m.PlayVoice(voice, true);
        m.PlayShared(Dc(0.5f, 8), true);
        const int other = m.NewVoice();
        m.DeleteVoice(other);
        return m.LineValues(audio::Line::Synthesizer)[1] + m.VoicePlaying(voice) + m.SharedPlaying();
    });
    const bool returned = mainThread.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    auto removing = std::async(std::launch::async, [&] { m.RemoveSource(source); });
    const bool removedEarly = removing.wait_for(std::chrono::milliseconds(50)) == std::future_status::ready;
    latch.Open();
    output.join();
    removing.get();
    EXPECT_TRUE(returned) << "a main-thread call waited for the rendering source";
    EXPECT_EQ(mainThread.get(), 2000u + 1 + 1);
    EXPECT_FALSE(removedEarly) << "the source was taken away while it rendered";
    // The period began before the gains changed: the music kept the synthesizer line's full gain.
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    m.Render(out.data(), 32);
    EXPECT_EQ(calls.load(), 1);
}

// A song is charged the CPU time of its blocks over the last 4 s of song and stopped once that exceeds the
// share of the whole window; the first block that takes it over is the one reported. A song that takes less
// than half of its playing time keeps up, one that takes all of it does not.
TEST(RenderBudget, StopsOnlyASongThatCostsTooMuchForAWholeWindow) {
    constexpr int kBlock = 4096;  // 93 ms
    constexpr double kBlockSeconds = double{kBlock} / audio::kRate;
    constexpr double kShare = audio::RenderBudget::kMaxShareOfSongTime;
    constexpr double kAllowance = kShare * audio::RenderBudget::kWindowSeconds;
    const struct {
        const char* name;
        std::function<double(int)> cost;  // of block i
        int stoppedAt;                    // -1: never within 1000 blocks (93 s)
    } cases[] = {
        {"steady at 9/10 of the share", [](int) { return 0.9 * kShare * kBlockSeconds; }, -1},
        {"a costly start, then cheap",
         [](int i) { return i == 0 ? 0.875 * kAllowance : 0.1 * kShare * kBlockSeconds; }, -1},
        {"a costly second every 10 s",
         [](int i) { return i % 108 == 50 ? 0.75 * kAllowance : 0.2 * kShare * kBlockSeconds; }, -1},
        {"steady at 20 times the share", [](int) { return 20 * kShare * kBlockSeconds; }, 2},
        {"steady at 6/5 of the share", [](int) { return 1.2 * kShare * kBlockSeconds; }, 35},
        {"cheap, then steady at 3 times the share",
         [](int i) { return (i < 200 ? 0.1 : 3) * kShare * kBlockSeconds; }, 213},
        {"steady at 45 % of the song's time", [](int) { return 0.45 * kBlockSeconds; }, -1},
        {"steady at the song's time", [](int) { return kBlockSeconds; }, 21},
    };
    for (const auto& c : cases) {
        audio::RenderBudget budget;
        int stopped = -1;
        for (int i = 0; i < 1000 && stopped < 0; ++i)
            if (budget.Add(c.cost(i), kBlock)) stopped = i;
        EXPECT_EQ(stopped, c.stoppedAt) << c.name;
        budget.Reset();
        EXPECT_FALSE(budget.Add(0.975 * kAllowance, kBlock)) << c.name << ": a reset budget is whole again";
    }
}

}  // namespace
