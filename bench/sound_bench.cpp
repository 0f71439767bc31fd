// The mixer's cost per second of output: overlapping effect voices, and effects with the synthesizer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_mix.h"
#include "platform/audio_testing.h"
#include "platform/headless/headless_audio.h"
#include "platform/midi_file.h"
#include "platform/mixer_services.h"
#include "platform/sequencer.h"
#include "platform/thread_time.h"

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

// GM System On messages, each of which makes the synthesizer reset every channel: bursts just under the
// check's most events in a short time, 110 ms (21 ticks) apart, to just under its most events in a file (522
// KB).
std::vector<uint8_t> SysexFloodSong() {
    std::vector<uint8_t> events;
    for (int burst = 0; burst < 32; ++burst)
        for (uint32_t i = 0; i < audio::kMaxMidiEventsAtOneTick - 8; ++i)
            events.insert(events.end(), {static_cast<uint8_t>(i == 0 && burst > 0 ? 21 : 0), 0xF0, 0x05, 0x7E,
                                         0x7F, 0x09, 0x01, 0xF7});
    return Song(96, 500000, events);
}

// Fifteen system exclusive messages of 1 MB each, then a note: a file just under the size the sequencer
// reads.
std::vector<uint8_t> BigSysexSong() {
    std::vector<uint8_t> events;
    for (int i = 0; i < 15; ++i) {
        events.insert(events.end(), {0x00, 0xF0, 0xC0, 0x80, 0x00});  // 1 MB as a variable-length number
        events.resize(events.size() + (1u << 20) - 1, 0x11);
        events.push_back(0xF7);
    }
    events.insert(events.end(), {0x00, 0x90, 0x3C, 0x40, 0x83, 0x60, 0x80, 0x3C, 0x40});
    return Song(96, 500000, events);
}

// The song of the benchmark's argument, named in its label, with the real synthesizer set up: 0 the packed
// song, 1 the densest that passes, 2 the sysex flood, 3 the 15 MB of sysex, 4.. the game's own songs in name
// order. Empty (and the
// benchmark skipped) past the last.
std::filesystem::path BenchSong(benchmark::State& state, const soundtest::TempDir& dir) {
    std::vector<std::filesystem::path> songs;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(GH_DATA_DIR) / "music"))
        if (e.path().extension() == ".mid") songs.push_back(e.path());
    std::sort(songs.begin(), songs.end());
    songs.insert(songs.begin(),
                 {dir.File("packed.mid", PackedSong()), dir.File("densest.mid", DensestPassingSong()),
                  dir.File("sysex.mid", SysexFloodSong()), dir.File("sysex_15mb.mid", BigSysexSong())});
    const auto index = static_cast<size_t>(state.range(0));
    if (index >= songs.size()) {
        state.SkipWithError("no such song");
        return {};
    }
    state.SetLabel(songs[index].filename().string());
    headless::ResetAudio();
    headless::UseRealSequencer(true);
    return songs[index];
}

// The slowest call of the mixer (each fourth one renders the synthesizer's 93 ms ahead) over a whole song, or
// its first 200 s, by the wall clock and in the thread's CPU time: a song the sequencer refuses renders
// nothing, and one it stops renders no further.
void BM_SlowestSongBlock(benchmark::State& state) {
    soundtest::TempDir dir;
    const auto song = BenchSong(state, dir);
    if (song.empty()) return;
    audio::Mixer& m = headless::AudioMixer();
    auto seq = platform::MakeSequencer();
    std::vector<float> block(kBlock * audio::kChannels);
    double slowest = 0, slowestCpu = 0, seconds = 0, worstWindow = 0;
    bool refused = false;
    for (auto _ : state) {
        state.PauseTiming();
        refused = !seq->Open(song.string());
        if (!refused) seq->Play();
        state.ResumeTiming();
        slowest = slowestCpu = seconds = worstWindow = 0;
        std::vector<double> costs;  // of each call
        for (int done = 0; !refused && done < 200 * audio::kRate && seq->Mode() == "playing";
             done += kBlock) {
            const auto start = std::chrono::steady_clock::now();
            const double cpu = platform::ThreadCpuSeconds();
            m.Render(block.data(), kBlock);
            costs.push_back(platform::ThreadCpuSeconds() - cpu);
            slowestCpu = std::max(slowestCpu, 1000 * costs.back());
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            slowest = std::max(slowest, took.count());
            seconds += double{kBlock} / audio::kRate;
        }
        // The most CPU any window of song took, as the sequencer's rule counts it.
        const size_t window =
            static_cast<size_t>(audio::RenderBudget::kWindowSeconds * audio::kRate / kBlock);
        double sum = 0;
        for (size_t i = 0; i < costs.size(); ++i) {
            sum += costs[i] - (i >= window ? costs[i - window] : 0);
            worstWindow = std::max(worstWindow, sum);
        }
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["refused"] = refused;
    state.counters["worst_4s_cpu_s"] = worstWindow;
    // Against the most of its playing time a song may take: past 1, the sequencer stops it.
    state.counters["worst_4s_of_rule"] =
        worstWindow / (audio::RenderBudget::kMaxShareOfSongTime * audio::RenderBudget::kWindowSeconds);
    state.counters["slowest_block_ms"] = slowest;
    state.counters["slowest_block_cpu_ms"] = slowestCpu;
    state.counters["song_s"] = seconds;
    seq->Close(true);
    headless::ResetAudio();
}
BENCHMARK(BM_SlowestSongBlock)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

// The longest a main-thread call into the mixer (a line set, a mute, an effect started) takes while another
// thread renders the song as fast as it can, for its first 20 s or until it stops: what the game's main
// thread could wait for the output thread. Args as above.
void BM_LongestMainThreadWait(benchmark::State& state) {
    soundtest::TempDir dir;
    const auto song = BenchSong(state, dir);
    if (song.empty()) return;
    audio::Mixer& m = headless::AudioMixer();
    auto seq = platform::MakeSequencer();
    auto effects = Effects(m, 1);
    double longest = 0, seconds = 0;
    int calls = 0;
    for (auto _ : state) {
        if (!seq->Open(song.string())) break;
        seq->Play();
        std::atomic<bool> done{false};
        std::thread output([&] {
            std::vector<float> block(kBlock * audio::kChannels);
            for (int frames = 0; frames < 20 * audio::kRate && seq->Mode() == "playing"; frames += kBlock)
                m.Render(block.data(), kBlock), seconds += double{kBlock} / audio::kRate;
            done = true;
        });
        for (uint32_t v = 0; !done; v = (v + 997) % audio::kLineMax, ++calls) {
            const auto start = std::chrono::steady_clock::now();
            switch (calls % 3) {
                case 0:
                    m.SetLineValues(audio::Line::Synthesizer, {v, v});
                    break;
                case 1:
                    m.SetLineMute(audio::Line::WaveOut, calls % 2 == 0);
                    break;
                default:
                    effects[0]->Play(true);
                    break;
            }
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, took.count());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        output.join();
    }
    state.counters["longest_wait_ms"] = longest;
    state.counters["calls"] = calls;
    state.counters["song_s"] = seconds;
    seq->Close(true);
    effects.clear();
    headless::ResetAudio();
}
BENCHMARK(BM_LongestMainThreadWait)->DenseRange(1, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
