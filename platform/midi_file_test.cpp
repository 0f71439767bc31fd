/*
 * Builds MIDI files byte by byte and checks how they are read. Header, Chunk and Cat assemble a
 * header, chunks with any id and declared length, and event bytes, so each case changes one thing
 * in an otherwise good file. The tests cover what CheckMidiFile accepts, its bound on events
 * within a short stretch of song time, SongSeconds over the same walk, and WithoutSysex, whose
 * output is compared event by event with its input through WalkMidiFile.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/midi_file.h"
#include "platform/song_length.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends v as n big-endian bytes, the byte order of every length and field in the file.
void Be(Bytes& b, uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The three fields are always written; a length above 6 pads the body with zeros the reader must
// skip, and a length below 6 still leaves six bytes, so only the declared length is wrong.
Bytes Header(uint32_t format, uint32_t tracks, uint32_t division, uint32_t length = 6) {
    Bytes b{'M', 'T', 'h', 'd'};
    Be(b, length, 4);
    Be(b, format, 2);
    Be(b, tracks, 2);
    Be(b, division, 2);
    b.resize(8 + std::max<uint32_t>(length, 6), 0);
    return b;
}
// The declared length is the body's size unless one is given, so a chunk can claim to run past the
// file's end.
Bytes Chunk(const char* id, const Bytes& body, int64_t length = -1) {
    Bytes b(id, id + 4);
    Be(b, length < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(length), 4);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Middle C for 96 ticks (running status for the release), then the end of the track.
const Bytes kNote = {0x00, 0x90, 0x3C, 0x40, 0x60, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};

// With a delta of 0 every copy falls on one tick; with a delta of 1 the copies fall on successive
// ticks.
Bytes Repeated(const Bytes& event, size_t times) {
    Bytes out;
    for (size_t i = 0; i < times; ++i) out.insert(out.end(), event.begin(), event.end());
    return out;
}

}  // namespace

// What reaches the synthesizer's player: well-formed songs of a bounded size only.
TEST(MidiFileCheck, HeaderTracksAndEvents) {
    const Bytes track = Chunk("MTrk", kNote);
    // The less plain cases: 0x8F 0x7F declares 2047 bytes of meta data, the sysex declares 32
    // bytes with only one left, and the two tracks put 1025 and 1024 events on tick 0, which makes
    // 2049, one past the bound.
    const struct {
        const char* name;
        Bytes file;
        bool ok;
    } cases[] = {
        {"one note", Cat({Header(0, 1, 96), track}), true},
        {"three tracks", Cat({Header(1, 3, 96), track, track, track}), true},
        {"longer header, other chunk first", Cat({Header(1, 1, 96, 10), Chunk("XFIH", {1, 2}), track}), true},
        {"tempo and text",
         Cat({Header(0, 1, 96), Chunk("MTrk", Cat({{0, 0xFF, 0x51, 3, 7, 0xA1, 0x20},
                                                   {0, 0xFF, 1, 2, 'h', 'i'},
                                                   {0, 0xF0, 2, 0x7E, 0xF7},
                                                   kNote}))}),
         true},
        {"empty", {}, false},
        {"no header", Cat({Chunk("MTrk", kNote)}), false},
        {"header cut", Cat({{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1}}), false},
        {"header length 2", Cat({Header(0, 1, 96, 2), track}), false},
        {"format 3", Cat({Header(3, 1, 96), track}), false},
        {"no tracks", Cat({Header(0, 0, 96), track}), false},
        {"division 0", Cat({Header(0, 1, 0), track}), false},
        {"time code", Cat({Header(0, 1, 0xE728), track}), false},
        {"track past the end", Cat({Header(0, 1, 96), Chunk("MTrk", kNote, 0xFFFFFFF0)}), false},
        {"fewer tracks than declared", Cat({Header(1, 2, 96), track}), false},
        {"no track chunk", Cat({Header(0, 1, 96), Chunk("XXXX", kNote)}), false},
        {"data byte without status", Cat({Header(0, 1, 96), Chunk("MTrk", {0x00, 0x3C, 0x40})}), false},
        {"event cut", Cat({Header(0, 1, 96), Chunk("MTrk", {0x00, 0x90, 0x3C})}), false},
        {"delta cut", Cat({Header(0, 1, 96), Chunk("MTrk", {0x80, 0x80})}), false},
        {"meta past the track", Cat({Header(0, 1, 96), Chunk("MTrk", {0x00, 0xFF, 0x01, 0x8F, 0x7F})}),
         false},
        {"sysex past the track", Cat({Header(0, 1, 96), Chunk("MTrk", {0x00, 0xF0, 0x20, 1})}), false},
        {"real-time byte", Cat({Header(0, 1, 96), Chunk("MTrk", {0x00, 0xF8, 0x00, 0xFF, 0x2F, 0x00})}),
         false},
        {"no events", Cat({Header(0, 1, 96), Chunk("MTrk", {})}), false},
        {"the most events at one tick",
         Cat({Header(0, 1, 96),
              Chunk("MTrk", Repeated({0x00, 0x90, 0x3C, 0x40}, audio::kMaxMidiEventsAtOneTick))}),
         true},
        {"one more at that tick",
         Cat({Header(0, 1, 96),
              Chunk("MTrk", Repeated({0x00, 0x90, 0x3C, 0x40}, audio::kMaxMidiEventsAtOneTick + 1))}),
         false},
        {"the same tick over two tracks",
         Cat({Header(1, 2, 96),
              Chunk("MTrk", Repeated({0x00, 0x90, 0x3C, 0x40}, audio::kMaxMidiEventsAtOneTick / 2 + 1)),
              Chunk("MTrk", Repeated({0x00, 0x90, 0x3C, 0x40}, audio::kMaxMidiEventsAtOneTick / 2))}),
         false},
        {"the most events",
         Cat({Header(0, 1, 96), Chunk("MTrk", Repeated({0x01, 0x90, 0x3C, 0x40}, audio::kMaxMidiEvents))}),
         true},
        {"one event more",
         Cat({Header(0, 1, 96),
              Chunk("MTrk", Repeated({0x01, 0x90, 0x3C, 0x40}, audio::kMaxMidiEvents + 1))}),
         false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(audio::CheckMidiFile(c.file, &why), c.ok) << c.name << ": " << why;
        // A refused file must also say why.
        if (!c.ok) {
            EXPECT_FALSE(why.empty()) << c.name;
        }
    }
}

// What one render call starts is bounded in song time, not only per tick: ticks far shorter than a
// microsecond pack a whole song into one call.
TEST(MidiFileCheck, EventsInAShortStretchOfSongTime) {
    constexpr uint32_t kMost = audio::kMaxMidiEventsAtOneTick;
    const Bytes noteOn = {0x00, 0x90, 0x3C, 0x40};
    const Bytes nextTick = {0x01, 0x90, 0x3C, 0x40};
    const Bytes tempo1us = {0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x01};
    const Bytes tempo0 = {0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00};
    const Bytes tempo1s = {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40};  // with division 1000: a tick a ms
    // n events at tick 0, then m events `gap` ticks later (a variable-length delta below 16384).
    const auto twoBursts = [&](uint32_t n, uint32_t m, uint32_t gap) {
        // The second burst's first delta becomes two bytes, 0x80 | gap >> 7 and then gap & 0x7F;
        // gap 99 gives 0x80 0x63.
        Bytes later = Repeated(noteOn, m);
        later[0] = static_cast<uint8_t>(0x80 | gap >> 7);
        later.insert(later.begin() + 1, static_cast<uint8_t>(gap & 0x7F));
        // The tempo event is one of the n events at tick 0, hence n - 1 notes; with division 1000
        // and a 1 s quarter each tick lasts 1 ms, so gap is the distance in milliseconds.
        return Cat({Header(0, 1, 1000), Chunk("MTrk", Cat({tempo1s, Repeated(noteOn, n - 1), later}))});
    };
    // 65,000 events stays under kMaxMidiEvents, so only the window decides. At 1 us a quarter and
    // 32767 ticks the whole song lasts about 2 us; at 0.5 s and 96 ticks each tick lasts about 5.2
    // ms. At 99 ms both bursts share a window (2048 events, then 2049); at 101 ms the first burst
    // has left it. A tempo in the second track also sets the first track's clock, and tempo 0 puts
    // all 3000 events at 0 s.
    const struct {
        const char* name;
        Bytes file;
        bool ok;
    } cases[] = {
        {"65,000 a tick apart at 1 us a quarter and division 0x7FFF",
         Cat({Header(0, 1, 0x7FFF), Chunk("MTrk", Cat({tempo1us, Repeated(nextTick, 65000)}))}), false},
        {"the same at 0.5 s a quarter and 96 ticks",
         Cat({Header(0, 1, 96), Chunk("MTrk", Repeated(nextTick, 65000))}), true},
        {"the most within 99 ms", twoBursts(kMost / 2, kMost / 2, 99), true},
        {"one more within 99 ms", twoBursts(kMost / 2, kMost / 2 + 1, 99), false},
        {"the same 101 ms apart", twoBursts(kMost / 2, kMost / 2 + 1, 101), true},
        {"a tempo change in another track",
         Cat({Header(1, 2, 96), Chunk("MTrk", Repeated(nextTick, 3000)), Chunk("MTrk", tempo1us)}), false},
        {"the other track alone", Cat({Header(1, 1, 96), Chunk("MTrk", Repeated(nextTick, 3000))}), true},
        {"tempo 0", Cat({Header(0, 1, 96), Chunk("MTrk", Cat({tempo0, Repeated(nextTick, 3000)}))}), false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(audio::CheckMidiFile(c.file, &why), c.ok) << c.name << ": " << why;
    }
}

// The length reader shares the walk: a tempo change halfway, and a broken second track that still counts up
// to where it breaks.
TEST(MidiFileCheck, SongSecondsOverTheSameWalk) {
    // A note on, then 96 ticks at the default 0.5 s a quarter; a tempo of 1 s a quarter (as
    // tempo1s); then 96 more ticks to the note off.
    const Bytes tempoHalfway = {0x00, 0x90, 0x3C, 0x40, 0x60, 0xFF, 0x51, 0x03, 0x0F, 0x42,
                                0x40, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    EXPECT_DOUBLE_EQ(audio::SongSeconds(Cat({Header(0, 1, 96), Chunk("MTrk", tempoHalfway)})), 0.5 + 1.0);
    // The delta 0x83 0x00 is 3 * 128 = 384 ticks, four quarters at 0.5 s; the real-time byte then
    // breaks the track, and the 2.0 s expected shows the ticks read up to the break still count.
    const Bytes broken = {0x83, 0x00, 0x90, 0x3C, 0x40, 0x00, 0xF8};
    EXPECT_DOUBLE_EQ(audio::SongSeconds(Cat({Header(1, 2, 96), Chunk("MTrk", kNote), Chunk("MTrk", broken)})),
                     2.0);
    EXPECT_LT(audio::SongSeconds({'M', 'T', 'r', 'k'}), 0);
}

namespace {

// Every event the walk sees, as tick, status and meta type.
std::vector<std::array<uint64_t, 3>> Events(const Bytes& file) {
    // The walk's result is ignored, so a broken file still yields the events read before the
    // break.
    std::vector<std::array<uint64_t, 3>> out;
    audio::MidiHeader h;
    audio::WalkMidiFile(file, h, [&](const audio::MidiEvent& e) {
        out.push_back({e.tick, e.status, e.type});
        return true;
    });
    return out;
}

}  // namespace

// System exclusive events are taken out; every other event keeps its tick and bytes, and every track its
// length, including across a delta too long for one variable-length number.
TEST(MidiFileCheck, WithoutSysexKeepsEveryOtherEventWhereItWas) {
    // A sysex event with five bytes after its length; each case puts it in a different place in
    // the first track.
    const Bytes gmOn = {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    const Bytes longest = {0xFF, 0xFF, 0xFF, 0x7F};  // 0x0FFFFFFF ticks
    const struct {
        const char* name;
        Bytes track;
    } cases[] = {
        {"a reset before the note", Cat({{0x00}, gmOn, kNote})},
        {"after notes under running status", Cat({{0x00, 0x90, 0x3C, 0x40, 0x10, 0x3E, 0x40, 0x30},
                                                  gmOn,
                                                  {0x30, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00}})},
        {"escaped packets and a reset at the end",
         Cat({{0x10, 0xF7, 0x02, 0x01, 0x02}, kNote, {0x83, 0x00}, gmOn})},
        {"delays longer than one delta holds",
         Cat({longest, gmOn, longest, gmOn, {0x05, 0x90, 0x3C, 0x40}, longest, gmOn})},
    };
    // A second track and a chunk of another kind follow the edited track, and both must keep their
    // place and events.
    const Bytes other = Chunk("MTrk", Cat({{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, kNote}));
    for (const auto& c : cases) {
        const Bytes file = Cat({Header(1, 2, 96), Chunk("MTrk", c.track), Chunk("XFIH", {1, 2, 3}), other});
        // Each input must pass the check first, since WithoutSysex hands back any file it cannot
        // walk to the end unchanged.
        ASSERT_TRUE(audio::CheckMidiFile(file)) << c.name;
        const Bytes out = audio::WithoutSysex(file);
        EXPECT_TRUE(audio::CheckMidiFile(out)) << c.name;
        // Expected: the input's events without the sysex ones, each at the same tick; the output's
        // filler meta events of type 0x7F are left out of the comparison.
        auto kept = Events(file);
        std::erase_if(kept, [](const auto& e) { return e[1] == 0xF0 || e[1] == 0xF7; });
        auto left = Events(out);
        // The filler that carries time past the longest delta.
        std::erase_if(left, [](const auto& e) { return e[1] == 0xFF && e[2] == 0x7F; });
        EXPECT_EQ(left, kept) << c.name;
        // An equal length shows that each track kept its duration, including one that ends on a
        // dropped sysex, whose delta a filler event carries.
        EXPECT_DOUBLE_EQ(audio::SongSeconds(out), audio::SongSeconds(file)) << c.name;
        EXPECT_LT(out.size(), file.size()) << c.name;
    }
    // The smallest case byte for byte: the reset's delta joins the note's.
    const Bytes noteWithoutDelta(kNote.begin() + 1, kNote.end());
    // The deltas 0x10 and 0x20 join into 0x30 (16 + 32 = 48), and the track shrinks by 8 bytes:
    // the sysex's 7 and its delta byte.
    EXPECT_EQ(audio::WithoutSysex(
                  Cat({Header(0, 1, 96), Chunk("MTrk", Cat({{0x10}, gmOn, {0x20}, noteWithoutDelta}))})),
              Cat({Header(0, 1, 96), Chunk("MTrk", Cat({{0x30}, noteWithoutDelta}))}));
    // Nothing to drop, or no file it can read: the bytes as they were.
    for (const Bytes& same :
         {Cat({Header(0, 1, 96), Chunk("MTrk", kNote), Bytes{0, 1}}),
          Cat({Header(0, 1, 96), Chunk("MTrk", Cat({{0x00}, gmOn}), 0xFFFF)}), Bytes{1, 2}})
        EXPECT_EQ(audio::WithoutSysex(same), same);
}
