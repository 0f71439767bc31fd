// The song length reader of the timed sequencer.
#include "platform/song_length.h"

#include <algorithm>
#include <map>

#include "platform/midi_file.h"

namespace audio {

// Walks every MIDI event, keeping each nonzero three-byte tempo change by its tick and the latest
// tick seen, then turns that tick into seconds; no MIDI file gives -1. A division with the top bit
// set counts SMPTE time: high byte 0xE7 is 25 fps, times 40 subframes is 1000 ticks a second.
// Otherwise MidiClock applies the tempos.
double SongSeconds(const std::vector<uint8_t>& data) {
    std::map<uint64_t, uint32_t> tempos;
    uint64_t endTick = 0;
    MidiHeader h;
    const MidiWalk w = WalkMidiFile(data, h, [&](const MidiEvent& e) {
        if (e.status == 0xFF && e.type == 0x51 && e.metaSize == 3) {
            const uint32_t us = uint32_t{e.meta[0]} << 16 | uint32_t{e.meta[1]} << 8 | e.meta[2];
            if (us) tempos[e.tick] = us;
        }
        endTick = std::max(endTick, e.tick);
        return true;
    });
    if (w == MidiWalk::NoMidi) return -1;
    const uint32_t division = h.division;
    if (division & 0x8000) {
        const int fps = -static_cast<int8_t>(division >> 8), sub = division & 0xFF;
        return fps > 0 && sub > 0 ? static_cast<double>(endTick) / (fps * sub) : 0;
    }
    return MidiClock(division, tempos).Seconds(endTick);
}

}  // namespace audio
