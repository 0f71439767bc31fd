// The song length reader of the timed sequencer: any bytes give a length of zero or more seconds, or say
// the file is no MIDI file.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/song_length.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    const double seconds = audio::SongSeconds(bytes);
    if (!(seconds == -1 || (seconds >= 0 && std::isfinite(seconds)))) std::abort();
    return 0;
}
