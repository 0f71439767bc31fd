#pragma once
// Standard MIDI files as both sequencers take them: the check before a song is given to a player, and the
// walk over the file's events that the check and the song length reader share.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace audio {

// Standard MIDI files bigger than this are refused rather than read whole.
inline constexpr std::uintmax_t kMaxMidiBytes = 16u << 20;

// More events than any song of the game holds by far. The synthesizer's player keeps each in memory and
// starts every event that falls inside one render call's stretch of song time in that call: past these it
// takes seconds of the audio thread.
inline constexpr uint32_t kMaxMidiEvents = 1u << 16;
inline constexpr uint32_t kMaxMidiEventsAtOneTick = 2048;
// The same bound holds for any stretch of song time this long (one render call covers 93 ms): some 20,000
// events a second, where a dense song holds a few thousand at its busiest.
inline constexpr double kMidiBurstSeconds = 0.1;

// Whether the player can be given the file: a header of format 0..2 with tracks and metrical timing, every
// chunk inside the file, at least one track, every track's events whole, and no more events than above.
// False with the reason otherwise.
bool CheckMidiFile(const std::vector<uint8_t>& data, std::string* why = nullptr);

struct MidiHeader {
    uint32_t format = 0, tracks = 0, division = 0;
};

// Song time of metrical ticks: tempos maps a tick to the microseconds a quarter note takes from there on (any
// track's change applies to all), 500000 before the first. Seconds of ticks asked in ascending order.
class MidiClock {
  public:
    MidiClock(uint32_t division, const std::map<uint64_t, uint32_t>& tempos)
        : division_(division), next_(tempos.begin()), end_(tempos.end()) {}
    double Seconds(uint64_t tick);

  private:
    double division_;
    std::map<uint64_t, uint32_t>::const_iterator next_, end_;
    uint64_t at_ = 0;  // the tick of the last change passed
    double atSeconds_ = 0;
    uint32_t tempo_ = 500000;
};
enum class MidiWalk { Done, NoMidi, BadChunk, BadEvent };
// One whole event of a track.
struct MidiEvent {
    uint64_t tick = 0;
    uint32_t delta = 0;
    uint32_t status = 0;  // 0xFF for a meta event, 0xF0 or 0xF7 for a system exclusive one
    uint32_t type = 0;    // of a meta event, with its data
    const uint8_t* meta = nullptr;
    uint32_t metaSize = 0;
    // Where the event's bytes after its delta time lie in the file: from its status byte, or under running
    // status from its first data byte.
    size_t begin = 0, end = 0;
};
// After each whole event; false stops its track.
using MidiEventSink = std::function<bool(const MidiEvent&)>;
// After each "MTrk" chunk's events: where the chunk (its header first) begins and ends in the file.
using MidiTrackSink = std::function<void(size_t chunkBegin, size_t chunkEnd)>;

// Reads the header, then every event of the declared count of "MTrk" chunks, handing each to on. A broken
// event ends its track (BadEvent is remembered) and the walk goes on with the next chunk; a chunk past the
// end stops it.
MidiWalk WalkMidiFile(const std::vector<uint8_t>& data, MidiHeader& h, const MidiEventSink& on,
                      const MidiTrackSink& trackEnd = {});

// The file without its system exclusive events (F0 and F7), which the game's songs never use and which can
// cost the synthesizer far more than a note: each one's delta time goes to the event after it, so every
// other event keeps its tick. The same bytes when there are none or the file is not one CheckMidiFile passes.
std::vector<uint8_t> WithoutSysex(const std::vector<uint8_t>& data);

}  // namespace audio
