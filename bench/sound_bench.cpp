// The mixer's cost per second of output: overlapping effect voices, and effects with the synthesizer.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio_mix.h"
#include "platform/audio_testing.h"
#include "platform/headless/headless_audio.h"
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

}  // namespace
