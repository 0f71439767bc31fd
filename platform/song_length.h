#pragma once
// The timed sequencer's clock for a song it cannot play (builds without the synthesizer).
#include <cstdint>
#include <vector>

namespace audio {

// The song's length in seconds from its tracks and tempo changes; negative when the file is no MIDI file.
double SongSeconds(const std::vector<uint8_t>& data);

}  // namespace audio
