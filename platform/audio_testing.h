#pragma once
// Fixtures for the audio tests, checks and benchmarks: generated WAV and MIDI bytes, files and measurements.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio_mix.h"

namespace soundtest {

// A mono 16-bit effect at 44.1 kHz holding one constant value (so its level is easy to read back).
inline std::vector<uint8_t> ConstantWav(int16_t value, int frames, uint32_t rate = 44100) {
    std::vector<uint8_t> data;
    for (int i = 0; i < frames; ++i)
        data.push_back(static_cast<uint8_t>(value & 0xFF)),
            data.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    return audio::BuildWav(audio::MakePcmFormat(1, rate, 16), data);
}

// A sine effect, 8-bit or 16-bit.
inline std::vector<uint8_t> ToneWav(double hz, int frames, uint32_t rate, uint16_t bits, uint16_t channels) {
    std::vector<uint8_t> data;
    for (int i = 0; i < frames; ++i) {
        const double s = 0.5 * std::sin(2 * std::numbers::pi * hz * i / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                data.push_back(static_cast<uint8_t>(128 + std::lround(s * 127)));
            } else {
                const auto v = static_cast<int16_t>(std::lround(s * 32767));
                data.push_back(static_cast<uint8_t>(v & 0xFF)),
                    data.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
            }
        }
    }
    return audio::BuildWav(audio::MakePcmFormat(channels, rate, bits), data);
}

// A format-0 standard MIDI file of one track's events, at 480 ticks a quarter (and 120 bpm unless it sets a
// tempo).
inline std::vector<uint8_t> OneTrackMidi(const std::vector<uint8_t>& track) {
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    const uint32_t n = static_cast<uint32_t>(track.size());
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(n >> (8 * i)));
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

// A format-0 standard MIDI file: a piano chord lasting quarters quarter notes at 120 bpm (0.5 s each).
inline std::vector<uint8_t> ChordMidi(int quarters = 1) {
    std::vector<uint8_t> track = {0x00, 0xC0, 0x00};  // program 0
    for (uint8_t note : {60, 64, 67}) track.insert(track.end(), {0x00, 0x90, note, 0x60});
    // Delta of quarters * 480 ticks as a variable-length number.
    uint32_t delta = static_cast<uint32_t>(quarters) * 480;
    std::vector<uint8_t> vlq = {static_cast<uint8_t>(delta & 0x7F)};
    while (delta >>= 7) vlq.insert(vlq.begin(), static_cast<uint8_t>(0x80 | (delta & 0x7F)));
    track.insert(track.end(), vlq.begin(), vlq.end());
    track.insert(track.end(), {0x80, 60, 0x40, 0x00, 0x80, 64, 0x40, 0x00, 0x80, 67, 0x40});
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    return OneTrackMidi(track);
}

// A song of dense chords: 1,000 note-ons over every channel and 64 keys every 100 ms for two
// seconds.
inline std::vector<uint8_t> DenseNotesMidi() {
    std::vector<uint8_t> track;
    for (int burst = 0; burst < 20; ++burst)
        for (int i = 0; i < 1000; ++i)
            track.insert(track.end(),
                         {static_cast<uint8_t>(i == 0 && burst > 0 ? 96 : 0),
                          static_cast<uint8_t>(0x90 | (i % 16)), static_cast<uint8_t>(32 + i % 64), 0x50});
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    return OneTrackMidi(track);  // 96 ticks are 100 ms
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline double Rms(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, samples.size());
    if (to <= from) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double{samples[i]} * samples[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// A scratch folder removed at the end of the test.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() / ("gh_sound_" + std::to_string(::getpid()) + "_" +
                                                         std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const std::string& name, const std::vector<uint8_t>& bytes) const {
        WriteFile(path / name, bytes);
        return (path / name).string();
    }
};

}  // namespace soundtest
