// The song length reader of the timed sequencer.
#include "platform/fluid/midi_length.h"

#include <algorithm>
#include <map>

namespace audio {
namespace {

// Reads a byte range front to back with bounds checks: every read fails instead of passing the
// end, and a failed read leaves the value unusable.
class Reader {
  public:
    Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
    bool U8(uint32_t& v) {
        if (pos_ >= n_) return false;
        v = p_[pos_++];
        return true;
    }
    bool Be(int bytes, uint32_t& v) {
        v = 0;
        for (int i = 0; i < bytes; ++i) {
            uint32_t b;
            if (!U8(b)) return false;
            v = v << 8 | b;
        }
        return true;
    }
    // A variable-length quantity of at most four bytes, seven bits each, high bit meaning more
    // follow; 0x81 0x00 gives 128, and a fourth byte that still has its high bit set fails.
    bool Vlq(uint32_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            uint32_t b;
            if (!U8(b)) return false;
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    bool Skip(uint32_t bytes) {
        // Compared as n_ - pos_ so a huge count cannot wrap past the end.
        if (bytes > n_ - pos_) return false;
        pos_ += bytes;
        return true;
    }
    size_t Pos() const { return pos_; }
    const uint8_t* At() const { return p_ + pos_; }

  private:
    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
};

}  // namespace

double SongSeconds(const std::vector<uint8_t>& data) {
    Reader r(data.data(), data.size());
    uint32_t magic, len, format, tracks, division;
    // The file must start with the header identifier and a header of at least six bytes; any
    // longer header is skipped, and a division of 0 is refused.
    if (!r.Be(4, magic) || magic != 0x4D546864 || !r.Be(4, len) || len < 6 || !r.Be(2, format) ||
        !r.Be(2, tracks) || !r.Be(2, division) || !r.Skip(len - 6) || division == 0)
        return -1;
    // Ticks before the first tempo change run at the standard's default of 500000 microseconds per
    // quarter note.
    std::map<uint64_t, uint32_t> tempos{{0, 500000}};
    uint64_t endTick = 0;
    for (uint32_t t = 0; t < tracks; ++t) {
        uint32_t id, size;
        // A chunk whose size runs past the file ends the scan of tracks; what the earlier tracks
        // gave is still used.
        if (!r.Be(4, id) || !r.Be(4, size) || size > data.size() - r.Pos()) break;
        Reader tr(r.At(), size);
        r.Skip(size);
        // Chunks that are not tracks are skipped whole.
        if (id != 0x4D54726B) continue;
        uint64_t tick = 0;
        uint32_t status = 0, delta, b;
        while (tr.Vlq(delta) && tr.U8(b)) {
            tick += delta;
            // Without a status byte the last one runs on and b is already the first data byte.
            if (b & 0x80)
                status = b;
            else if (!status)
                break;
            bool ok = true;
            if (status == 0xFF) {
                uint32_t type, n;
                ok = tr.U8(type) && tr.Vlq(n);
                if (ok && type == 0x51 && n == 3) {
                    uint32_t us;
                    ok = tr.Be(3, us);
                    // A tempo of 0 is ignored; a later change at the same tick replaces an earlier
                    // one.
                    if (ok && us) tempos[tick] = us;
                } else if (ok) {
                    ok = tr.Skip(n);
                }
                // Meta and system exclusive events cancel running status, so a data byte right
                // after one ends the track.
                status = 0;
            } else if (status == 0xF0 || status == 0xF7) {
                uint32_t n;
                ok = tr.Vlq(n) && tr.Skip(n);
                status = 0;
            } else {
                // Channel messages: one data byte for program change and channel pressure, else two;
                // with running status the first was read already.
                const int bytes = ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) ? 1 : 2;
                ok = tr.Skip((b & 0x80) ? bytes : bytes - 1);
            }
            // A truncated event ends the track; only whole events move endTick.
            if (!ok) break;
            endTick = std::max(endTick, tick);
        }
    }
    if (division & 0x8000) {
        // The high byte is a negative frame rate: 0xE728 gives 25 frames of 40 ticks, so 1000
        // ticks a second.
        const int fps = -static_cast<int8_t>(division >> 8), sub = division & 0xFF;
        return fps > 0 && sub > 0 ? static_cast<double>(endTick) / (fps * sub) : 0;
    }
    double seconds = 0;
    uint64_t at = 0;
    uint32_t tempo = 500000;
    for (const auto& [tick, us] : tempos) {
        // Changes at or after the last event cannot lengthen the song. With division 480, a change
        // to 250000 at tick 960 and endTick 1440, the loop adds 1.0 s and the return adds 0.25 s.
        if (tick >= endTick) break;
        seconds += static_cast<double>(tick - at) * tempo / 1e6 / division;
        at = tick, tempo = us;
    }
    return seconds + static_cast<double>(endTick - at) * tempo / 1e6 / division;
}

}  // namespace audio
