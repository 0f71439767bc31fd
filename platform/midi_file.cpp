#include "platform/midi_file.h"

#include <cstddef>
#include <map>
#include <utility>

namespace audio {
namespace {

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

constexpr uint32_t kMThd = 0x4D546864, kMTrk = 0x4D54726B;
// The longest delta time a variable-length number of four bytes holds.
constexpr uint32_t kMaxDelta = 0x0FFFFFFF;

void PutVlq(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t bytes[4];
    int n = 0;
    do {
        bytes[n++] = static_cast<uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v && n < 4);
    while (n--) out.push_back(static_cast<uint8_t>(bytes[n] | (n ? 0x80 : 0)));
}

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

MidiWalk WalkMidiFile(const std::vector<uint8_t>& data, MidiHeader& h, const MidiEventSink& on,
                      const MidiTrackSink& trackEnd) {
    Reader r(data.data(), data.size());
    uint32_t magic, len;
    if (!r.Be(4, magic) || magic != kMThd || !r.Be(4, len) || len < 6 || !r.Be(2, h.format) ||
        !r.Be(2, h.tracks) || !r.Be(2, h.division) || !r.Skip(len - 6) || h.division == 0)
        return MidiWalk::NoMidi;
    MidiWalk result = MidiWalk::Done;
    // Chunks of other kinds are skipped, as the player does; they do not count as tracks.
    for (uint32_t t = 0; t < h.tracks;) {
        uint32_t id, size;
        if (!r.Be(4, id) || !r.Be(4, size) || size > data.size() - r.Pos()) return MidiWalk::BadChunk;
        const size_t bodyAt = r.Pos();
        Reader tr(r.At(), size);
        r.Skip(size);
        if (id != kMTrk) continue;
        ++t;
        MidiEvent e;
        uint32_t status = 0, b;
        bool ok = true;
        while (ok && tr.Pos() < size) {
            ok = tr.Vlq(e.delta) && tr.U8(b);
            if (!ok) break;
            e.tick += e.delta;
            e.begin = bodyAt + tr.Pos() - 1;
            // Without a status byte the last one runs on and b is already the first data byte.
            if (b & 0x80)
                status = b;
            else if (!status)
                ok = false;
            if (!ok) break;
            e.status = status, e.type = 0, e.meta = nullptr, e.metaSize = 0;
            if (status == 0xFF) {
                ok = tr.U8(e.type) && tr.Vlq(e.metaSize) && e.metaSize <= size - tr.Pos();
                if (ok) e.meta = tr.At();
                ok = ok && tr.Skip(e.metaSize);
                status = 0;
            } else if (status == 0xF0 || status == 0xF7) {
                uint32_t n;
                ok = tr.Vlq(n) && tr.Skip(n);
                // Running status ends here, so the event after it has its own status byte.
                status = 0;
            } else if (status >= 0xF0) {
                ok = false;  // system common and real-time bytes have no place in a file
            } else {
                // Channel messages: one data byte for program change and channel pressure, else two;
                // with running status the first was read already.
                const int bytes = ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) ? 1 : 2;
                ok = tr.Skip((b & 0x80) ? bytes : bytes - 1);
            }
            e.end = bodyAt + tr.Pos();
            if (ok) ok = on(e);
        }
        if (!ok) result = MidiWalk::BadEvent;
        if (trackEnd) trackEnd(bodyAt - 8, bodyAt + size);
    }
    return result;
}

double MidiClock::Seconds(uint64_t tick) {
    for (; next_ != end_ && next_->first <= tick; ++next_) {
        atSeconds_ += static_cast<double>(next_->first - at_) * tempo_ / 1e6 / division_;
        at_ = next_->first, tempo_ = next_->second;
    }
    return atSeconds_ + static_cast<double>(tick - at_) * tempo_ / 1e6 / division_;
}

bool CheckMidiFile(const std::vector<uint8_t>& data, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    MidiHeader h;
    uint32_t events = 0;
    std::map<uint64_t, uint32_t> perTick;  // tracks play together: their events of one tick start at once
    // A tempo of 0 is kept: the player would start everything after it at once.
    std::map<uint64_t, uint32_t> tempos;
    bool tooMany = false;
    const MidiWalk w = WalkMidiFile(data, h, [&](const MidiEvent& e) {
        if (e.status == 0xFF && e.type == 0x51 && e.metaSize == 3)
            tempos[e.tick] = uint32_t{e.meta[0]} << 16 | uint32_t{e.meta[1]} << 8 | e.meta[2];
        tooMany = ++events > kMaxMidiEvents || ++perTick[e.tick] > kMaxMidiEventsAtOneTick;
        return !tooMany;
    });
    if (w == MidiWalk::NoMidi) return fail("no MIDI header");
    if (h.format > 2 || h.tracks == 0) return fail("no tracks in the header");
    if (h.division & 0x8000) return fail("time code timing");
    if (tooMany) return fail("too many events");
    if (w == MidiWalk::BadChunk) return fail("a chunk past the end of the file");
    if (w == MidiWalk::BadEvent) return fail("a broken event");
    if (events == 0) return fail("no events");
    // Ticks may be far shorter than a microsecond: what one render call starts is what falls within its
    // stretch of song time.
    MidiClock clock(h.division, tempos);
    std::vector<std::pair<double, uint32_t>> burst;  // seconds and events of the ticks inside the window
    size_t first = 0;
    uint32_t inWindow = 0;
    for (const auto& [tick, count] : perTick) {
        const double at = clock.Seconds(tick);
        burst.emplace_back(at, count);
        inWindow += count;
        while (at - burst[first].first >= kMidiBurstSeconds) inWindow -= burst[first++].second;
        if (inWindow > kMaxMidiEventsAtOneTick) return fail("too many events in a short time");
    }
    return true;
}

std::vector<uint8_t> WithoutSysex(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out, track;
    size_t copied = 0;     // the file's bytes before this are in out
    uint32_t pending = 0;  // delta time of the events dropped since the last one kept
    bool dropped = false;
    // An empty sequencer-specific meta event holds time a delta cannot carry; players skip it.
    auto holdPending = [&] {
        PutVlq(track, pending);
        track.insert(track.end(), {0xFF, 0x7F, 0x00});
        pending = 0;
    };
    auto bytes = [&](size_t from, size_t to) {
        return std::pair(data.begin() + static_cast<std::ptrdiff_t>(from),
                         data.begin() + static_cast<std::ptrdiff_t>(to));
    };
    MidiHeader h;
    const MidiWalk w = WalkMidiFile(
        data, h,
        [&](const MidiEvent& e) {
            if (kMaxDelta - pending < e.delta) holdPending();
            pending += e.delta;
            if (e.status == 0xF0 || e.status == 0xF7) {
                dropped = true;
                return true;
            }
            PutVlq(track, pending);
            pending = 0;
            const auto [from, to] = bytes(e.begin, e.end);
            track.insert(track.end(), from, to);
            return true;
        },
        [&](size_t chunkBegin, size_t chunkEnd) {
            // The track keeps its length when it ends with dropped events.
            if (pending) holdPending();
            // The header, and chunks of other kinds, as they are.
            const auto [from, to] = bytes(copied, chunkBegin);
            out.insert(out.end(), from, to);
            out.insert(out.end(), {'M', 'T', 'r', 'k'});
            PutBe32(out, static_cast<uint32_t>(track.size()));
            out.insert(out.end(), track.begin(), track.end());
            track.clear();
            copied = chunkEnd;
        });
    if (w != MidiWalk::Done || !dropped) return data;
    // What follows the declared tracks stays as it is.
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(copied), data.end());
    return out;
}

}  // namespace audio
