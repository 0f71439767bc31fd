// Calm pieces composed by rule, written as Standard MIDI Files (format 1, General MIDI instruments).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model.h"

namespace assetgen {

struct MidiNote {
    int tick;
    int length;
    int key;
    int velocity;
};

struct MidiTrack {
    std::string name;
    int channel = 0;
    int program = 0;  // General MIDI program, 0-based
    int volume = 100;
    int pan = 64;
    int reverb = 50;
    std::vector<MidiNote> notes;
};

struct MidiSong {
    std::string title;
    int ticksPerBeat = 480;
    int tempoMicros = 500000;  // per quarter note
    int beatsPerBar = 4;
    std::vector<MidiTrack> tracks;

    double Seconds() const;
};

std::vector<uint8_t> EncodeMidi(const MidiSong& song);

// The builder's pieces, in playlist order.
std::vector<MidiSong> ComposeSongs();

void AddMusicFiles(GameData& data);

}  // namespace assetgen
