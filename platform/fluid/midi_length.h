#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace audio {

// The song's length in seconds from its tracks and tempo changes; negative when the file is no MIDI file.
double SongSeconds(const std::vector<uint8_t>& data);

// Standard MIDI files bigger than this are refused rather than read whole.
inline constexpr std::uintmax_t kMaxMidiBytes = 16u << 20;

// More events than any song of the game holds by far. The synthesizer's player keeps each in memory and
// starts every event of one tick in a single render call: past these it takes seconds of the audio thread.
inline constexpr uint32_t kMaxMidiEvents = 1u << 16;
inline constexpr uint32_t kMaxMidiEventsAtOneTick = 2048;

// Whether the player can be given the file: a header of format 0..2 with tracks and metrical timing, every
// chunk inside the file, at least one track, every track's events whole, and no more events than above.
// False with the reason otherwise.
bool CheckMidiFile(const std::vector<uint8_t>& data, std::string* why = nullptr);

}  // namespace audio
