/*
 * Synthesises the game's five sound effects and writes them as mono 16-bit WAV files. Each effect
 * sums decaying tones, built from sine partials, into a buffer of doubles. Finish fades,
 * soft-limits and scales that buffer to 16-bit samples, and EncodeWav packs them little-endian for
 * the platform's WAV builder.
 */
#include "sound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/audio_mix.h"

namespace assetgen {

namespace {

struct Buffer {
    std::vector<double> s;
    explicit Buffer(double seconds) : s(static_cast<size_t>(seconds * kSampleRate), 0.0) {}
};

// A struck tone: partials (ratio, level) under an exponential decay, with a short attack.
void AddTone(Buffer& b, double start, double freq, double amp, double decay,
             std::initializer_list<std::pair<double, double>> partials, double glide = 0) {
    // A tone takes at most eight partials, one phase each, and stops at the buffer's end. Its
    // envelope rises linearly over 4 ms and then decays exponentially; the loop quits once it
    // falls under 1e-4.
    size_t first = static_cast<size_t>(start * kSampleRate);
    double phase[8] = {};
    const double attack = 0.004;
    for (size_t i = first; i < b.s.size(); ++i) {
        double t = (i - first) / double(kSampleRate);
        double env = std::exp(-t / decay) * std::min(1.0, t / attack);
        if (env < 1e-4 && t > attack) break;
        // Glide starts the pitch at freq times (1 + glide) and settles with a 30 ms time constant:
        // 220 Hz with glide 0.08 starts near 237.6 Hz.
        double f = freq * (1 + glide * std::exp(-t / 0.03));
        double v = 0;
        int k = 0;
        for (auto [ratio, level] : partials) {
            phase[k] += 2 * M_PI * f * ratio / kSampleRate;
            v += level * std::sin(phase[k]);
            ++k;
        }
        b.s[i] += amp * env * v;
    }
}

// Every effect sits this far below the tones' own level, so that all of them at once and the music together
// stay under full scale in the mix.
constexpr double kEffectLevel = 0.45;

std::vector<int16_t> Finish(const Buffer& b) {
    std::vector<int16_t> out(b.s.size());
    const size_t fade = kSampleRate / 200;  // 5 ms out, so no effect ends in a click
    for (size_t i = 0; i < b.s.size(); ++i) {
        double v = b.s[i];
        // The last fade samples ramp linearly down toward zero.
        if (i + fade > b.s.size()) v *= double(b.s.size() - i) / fade;
        v = std::tanh(v * 1.1) / std::tanh(1.1);  // gentle limit
        // Dividing by tanh(1.1) maps 1.0 back to 1.0, so the peak output is 0.45 × 32000 = 14400.
        out[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * kEffectLevel * 32000));
    }
    return out;
}

std::vector<int16_t> Click() {
    Buffer b(0.045);
    AddTone(b, 0, 1850, 0.32, 0.007, {{1, 1}, {2.7, 0.35}});
    AddTone(b, 0, 620, 0.22, 0.012, {{1, 1}});
    // A breath of noise for the tick's edge.
    uint32_t state = 12345;
    // A fixed seed makes the noise identical on every build. The top 23 bits scale to -1..1, and
    // the noise decays with a 2 ms constant.
    for (size_t i = 0; i < b.s.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        double n = ((state >> 9) / double(1u << 23)) * 2 - 1;
        b.s[i] += 0.10 * n * std::exp(-(i / double(kSampleRate)) / 0.002);
    }
    return Finish(b);
}

std::vector<int16_t> GameOver() {
    Buffer b(1.9);
    const double notes[4] = {523.25, 659.25, 783.99, 1046.50};
    // Four rising notes 0.17 s apart, the last ringing longer, with a low note entering at 0.68 s.
    for (int i = 0; i < 4; ++i)
        AddTone(b, i * 0.17, notes[i], 0.19, i == 3 ? 0.75 : 0.5,
                {{1, 1}, {2.0, 0.3}, {3.01, 0.12}, {4.2, 0.05}});
    AddTone(b, 0.68, 261.63, 0.14, 0.8, {{1, 1}, {2, 0.2}});
    return Finish(b);
}

std::vector<int16_t> Move(double first, double second, double third) {
    Buffer b(0.42);
    // The second tone follows 75 ms later, and third sets the ratio of the upper partial.
    AddTone(b, 0, first, 0.30, 0.11, {{1, 1}, {4.0, 0.18}, {third, 0.08}});
    AddTone(b, 0.075, second, 0.28, 0.16, {{1, 1}, {4.0, 0.15}, {third, 0.06}});
    return Finish(b);
}

std::vector<int16_t> Refused() {
    Buffer b(0.36);
    AddTone(b, 0, 220, 0.34, 0.07, {{1, 1}, {3, 0.28}, {5, 0.08}}, 0.08);
    AddTone(b, 0.13, 174.6, 0.34, 0.09, {{1, 1}, {3, 0.28}, {5, 0.08}}, 0.08);
    return Finish(b);
}

}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int rate) {
    std::vector<uint8_t> pcm;
    pcm.reserve(samples.size() * 2);
    for (int16_t s : samples) {
        pcm.push_back(static_cast<uint8_t>(s));
        pcm.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
    return audio::BuildWav(audio::MakePcmFormat(1, static_cast<uint32_t>(rate), 16), pcm);
}

// Ids 0-3 name their effects; any other id, including a negative one, gives Refused.
std::vector<int16_t> SynthesiseEffect(int id) {
    switch (id) {
        case 0:
            return Click();
        case 1:
            return GameOver();
        case 2:
            return Move(783.99, 1174.66, 3.0);  // G5 then D6
        case 3:
            return Move(659.25, 987.77, 5.0);  // E5 then B5, a hollower colour
        default:
            return Refused();
    }
}

void AddSoundFiles(GameData& data) {
    // Writes wav/i0.wav to wav/i4.wav; the last of these is Refused.
    for (int id = 0; id < 5; ++id)
        data.raw.emplace_back("wav/i" + std::to_string(id) + ".wav",
                              EncodeWav(SynthesiseEffect(id), kSampleRate));
}

}  // namespace assetgen
