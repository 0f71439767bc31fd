// The mixer's cost per second of output: overlapping effect voices, and effects with the synthesizer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio_mix.h"
#include "platform/audio_testing.h"
#include "platform/headless/headless_audio.h"
#include "platform/midi_file.h"
#include "platform/mixer_services.h"
#include "platform/sequencer.h"

namespace {

constexpr int kBlock = 1024;

// Renders one second of output in device-sized blocks.
void RenderSecond(audio::Mixer& m, std::vector<float>& block) {
    for (int done = 0; done < audio::kRate; done += kBlock) m.Render(block.data(), kBlock);
}

std::vector<std::unique_ptr<platform::SoundBuffer>> Effects(audio::Mixer& m, int count) {
    audio::MixerSoundOut out(m);
    std::vector<std::unique_ptr<platform::SoundBuffer>> buffers;
    for (int i = 0; i < count; ++i) {
        const auto wav = soundtest::ToneWav(220.0 * (i + 1), 22050 * 2, 22050, 16, 1);  // 2 s at 22 kHz
        audio::WavInfo info;
        audio::ParseWav(wav.data(), wav.size(), info);
        auto b = out.CreateBuffer(info.format, info.dataSize);
        b->Fill(wav.data() + info.dataOffset, info.dataSize);
        b->SetAttenuation(-600 * i);
        buffers.push_back(std::move(b));
    }
    return buffers;
}

void BM_MixEightVoices(benchmark::State& state) {
    audio::Mixer m;
    auto effects = Effects(m, 8);
    std::vector<float> block(kBlock * audio::kChannels);
    for (auto _ : state) {
        for (auto& e : effects) e->Play(true);
        RenderSecond(m, block);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["audio_s_per_s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixEightVoices)->Unit(benchmark::kMillisecond);

void BM_MixFiveEffectsAndSynth(benchmark::State& state) {
    headless::ResetAudio();
    headless::UseRealSequencer(true);
    audio::Mixer& m = headless::AudioMixer();
    auto effects = Effects(m, 5);
    soundtest::TempDir dir;
    const std::string song = dir.File("song.mid", soundtest::ChordMidi(2));  // a chord held for 1 s
    auto seq = platform::MakeSequencer();
    std::vector<float> block(kBlock * audio::kChannels);
    for (auto _ : state) {
        // A freshly struck chord sounds through the whole measured second.
        state.PauseTiming();
        seq->Open(song);
        seq->Play();
        state.ResumeTiming();
        for (auto& e : effects) e->Play(true);
        RenderSecond(m, block);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["audio_s_per_s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    seq->Close(true);
    effects.clear();
    headless::ResetAudio();
}
BENCHMARK(BM_MixFiveEffectsAndSynth)->Unit(benchmark::kMillisecond);

// A format-0 song at the given division; its track starts with a tempo change to us microseconds a quarter.
std::vector<uint8_t> Song(uint32_t division, uint32_t us, const std::vector<uint8_t>& events) {
    std::vector<uint8_t> track = {0x00,
                                  0xFF,
                                  0x51,
                                  0x03,
                                  static_cast<uint8_t>(us >> 16),
                                  static_cast<uint8_t>(us >> 8),
                                  static_cast<uint8_t>(us)};
    track.insert(track.end(), events.begin(), events.end());
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<uint8_t> out = {'M',
                                'T',
                                'h',
                                'd',
                                0,
                                0,
                                0,
                                6,
                                0,
                                0,
                                0,
                                1,
                                static_cast<uint8_t>(division >> 8),
                                static_cast<uint8_t>(division),
                                'M',
                                'T',
                                'r',
                                'k'};
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(track.size() >> (8 * i)));
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

// 65,000 note-ons a tick apart at 1 us a quarter and division 0x7FFF: the whole song in one render call.
std::vector<uint8_t> PackedSong() {
    std::vector<uint8_t> events;
    for (int i = 0; i < 65000; ++i) events.insert(events.end(), {0x01, 0x90, 0x3C, 0x40});
    return Song(0x7FFF, 1, events);
}

// Near the densest the check lets through: bursts just under its most events at one tick, a little over its
// window apart (20 ticks of 5.2 ms), for 3 s; notes over every channel and key so that voices are stolen.
std::vector<uint8_t> DensestPassingSong() {
    std::vector<uint8_t> events;
    for (int burst = 0; burst < 30; ++burst)
        for (uint32_t i = 0; i < audio::kMaxMidiEventsAtOneTick - 8; ++i)
            events.insert(events.end(),
                          {static_cast<uint8_t>(i == 0 && burst > 0 ? 20 : 0),
                           static_cast<uint8_t>(0x90 | (i % 16)), static_cast<uint8_t>(24 + i % 80), 0x50});
    return Song(96, 500000, events);
}

// The slowest call of the mixer (each fourth one renders the synthesizer's 93 ms ahead) over a whole song, or
// its first 200 s: a song the sequencer refuses renders nothing. Args: 0 the packed song, 1 the densest that
// passes, 2.. the game's own songs in name order.
void BM_SlowestSongBlock(benchmark::State& state) {
    std::vector<std::filesystem::path> songs;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(GH_DATA_DIR) / "music"))
        if (e.path().extension() == ".mid") songs.push_back(e.path());
    std::sort(songs.begin(), songs.end());
    soundtest::TempDir dir;
    songs.insert(songs.begin(),
                 {dir.File("packed.mid", PackedSong()), dir.File("densest.mid", DensestPassingSong())});
    const auto index = static_cast<size_t>(state.range(0));
    if (index >= songs.size()) {
        state.SkipWithError("no such song");
        return;
    }
    state.SetLabel(songs[index].filename().string());
    headless::ResetAudio();
    headless::UseRealSequencer(true);
    audio::Mixer& m = headless::AudioMixer();
    auto seq = platform::MakeSequencer();
    std::vector<float> block(kBlock * audio::kChannels);
    double slowest = 0, seconds = 0;
    bool refused = false;
    for (auto _ : state) {
        state.PauseTiming();
        refused = !seq->Open(songs[index].string());
        if (!refused) seq->Play();
        state.ResumeTiming();
        slowest = seconds = 0;
        for (int done = 0; !refused && done < 200 * audio::kRate && seq->Mode() == "playing";
             done += kBlock) {
            const auto start = std::chrono::steady_clock::now();
            m.Render(block.data(), kBlock);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            slowest = std::max(slowest, took.count());
            seconds += double{kBlock} / audio::kRate;
        }
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["refused"] = refused;
    state.counters["slowest_block_ms"] = slowest;
    state.counters["song_s"] = seconds;
    seq->Close(true);
    headless::ResetAudio();
}
BENCHMARK(BM_SlowestSongBlock)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
