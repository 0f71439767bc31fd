/*
 * Writes songs as format-1 Standard MIDI Files and composes three of them by rule. EncodeMidi
 * emits a header, then a conductor track, then one track per MidiTrack. Each track is a list of
 * timed Events that Chunk sorts and turns into delta-timed bytes. Compose fills four tracks
 * through MakeMelody, AddPhrase and AddAccompaniment, in the form intro, A, A', B, A, outro. Each
 * Style's seed fixes every draw, so every build repeats the same music.
 */
#include "music.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/random/random_source.h"

namespace assetgen {

namespace {

// ---- Writing ----

void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
    // MIDI variable-length quantity: seven bits per byte, with the high bit set on every byte but
    // the last. The groups are gathered lowest first and then written in reverse, so 200 (0xC8)
    // gives 0x81 0x48. Five bytes hold any 32-bit value.
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = v & 0x7F;
    while (v >>= 7) bytes[n++] = static_cast<uint8_t>((v & 0x7F) | 0x80);
    while (n--) out.push_back(bytes[n]);
}

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

struct Event {
    int tick;
    int order;  // at one tick: metas and controls first, then note-offs, then note-ons
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> Chunk(std::vector<Event> events) {
    // Stable sort by tick, then by order, so events that tie on both keep the order they were
    // added in. At one tick a note-off (order 1) goes before a note-on (order 2), so a repeated
    // key is not cut off by the release of the note before it.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> body;
    int last = 0;
    for (const Event& e : events) {
        PutVarLen(body, static_cast<uint32_t>(e.tick - last));
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
        last = e.tick;
    }
    // Closes the track with the end-of-track meta event at delta 0. The chunk length is written
    // big-endian and counts only the body after the eight header bytes.
    PutVarLen(body, 0);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
    PutBig32(chunk, static_cast<uint32_t>(body.size()));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

// Meta event: 0xFF, the type, a variable-length size, then the data. Order 0 puts it ahead of
// notes at the same tick.
Event Meta(int tick, uint8_t type, const std::vector<uint8_t>& data) {
    Event e{tick, 0, {0xFF, type}};
    PutVarLen(e.bytes, static_cast<uint32_t>(data.size()));
    e.bytes.insert(e.bytes.end(), data.begin(), data.end());
    return e;
}

Event Text(int tick, uint8_t type, const std::string& s) {
    return Meta(tick, type, {s.begin(), s.end()});
}

}  // namespace

double MidiSong::Seconds() const {
    int end = 0;
    for (const auto& t : tracks)
        for (const auto& n : t.notes) end = std::max(end, n.tick + n.length);
    // The song ends at its last note-off; ticks become beats, then seconds. 9600 ticks at 480 per
    // beat and 500000 microseconds per beat give 20 beats, which is 10 seconds.
    return end / double(ticksPerBeat) * tempoMicros / 1e6;
}

std::vector<uint8_t> EncodeMidi(const MidiSong& song) {
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
    PutBig32(out, 6);
    out.insert(out.end(), {0, 1});  // format 1
    uint16_t count = static_cast<uint16_t>(song.tracks.size() + 1);
    out.push_back(static_cast<uint8_t>(count >> 8));
    out.push_back(static_cast<uint8_t>(count));
    out.push_back(static_cast<uint8_t>(song.ticksPerBeat >> 8));
    out.push_back(static_cast<uint8_t>(song.ticksPerBeat));

    std::vector<Event> conductor;
    conductor.push_back(Text(0, 0x03, song.title));
    conductor.push_back(
        Meta(0, 0x51,
             {static_cast<uint8_t>(song.tempoMicros >> 16), static_cast<uint8_t>(song.tempoMicros >> 8),
              static_cast<uint8_t>(song.tempoMicros)}));
    // Time signature: beatsPerBar over a quarter (the denominator is given as the power 2), 24
    // MIDI clocks per click, and eight 32nds per quarter.
    conductor.push_back(Meta(0, 0x58, {static_cast<uint8_t>(song.beatsPerBar), 2, 24, 8}));
    std::vector<uint8_t> t0 = Chunk(conductor);
    out.insert(out.end(), t0.begin(), t0.end());

    for (const MidiTrack& t : song.tracks) {
        // Channels wrap into 0-15. Each track opens at tick 0 with its name, a program change, and
        // controllers 7 (volume), 10 (pan) and 91 (reverb).
        const uint8_t ch = static_cast<uint8_t>(t.channel & 0x0F);
        std::vector<Event> ev;
        ev.push_back(Text(0, 0x03, t.name));
        ev.push_back({0, 0, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(t.program)}});
        ev.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 7, static_cast<uint8_t>(t.volume)}});
        ev.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 10, static_cast<uint8_t>(t.pan)}});
        ev.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 91, static_cast<uint8_t>(t.reverb)}});
        for (const MidiNote& n : t.notes) {
            uint8_t key = static_cast<uint8_t>(std::clamp(n.key, 0, 127));
            // Velocity is kept at 1 or more because a note-on with velocity 0 means note-off. The
            // matching note-off, with velocity 64, lands at tick plus length.
            ev.push_back({n.tick,
                          2,
                          {static_cast<uint8_t>(0x90 | ch), key,
                           static_cast<uint8_t>(std::clamp(n.velocity, 1, 127))}});
            ev.push_back({n.tick + n.length, 1, {static_cast<uint8_t>(0x80 | ch), key, 64}});
        }
        std::vector<uint8_t> chunk = Chunk(ev);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

// ---- Composing ----

namespace {

// The melodies' draws: the 16 bits above bit 16 of the ANSI C example generator.
using MelodyRandom = CongruentialRandomSource<1103515245u, 12345u, 16, 16>;

struct Style {
    std::string title;
    int root;                  // MIDI key of the tonic, octave 4
    std::array<int, 7> scale;  // semitones of the seven degrees
    int bpm;
    int beatsPerBar;
    std::vector<int> progression;  // chord roots as scale degrees, one per bar, for one 8-bar phrase
    std::vector<int> bridge;       // the contrasting phrase
    int melodyProgram, arpProgram, padProgram, bassProgram;
    uint32_t seed;
};

// Floor division gives the octave shift and the remainder 0-6 picks the semitone. Degree -1 gives
// oct -1 and d 6, the seventh below. With root 62 in major, Key(s, 9, 5) is 62 + 24 + 4 = 90.
int Key(const Style& s, int degree, int octave) {
    int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int d = degree - oct * 7;
    return s.root + 12 * (octave + oct - 4) + s.scale[d];
}

// Rhythms for one bar, in eighths; the last value of a phrase bar is held.
const std::vector<std::vector<int>> kRhythms4 = {
    {2, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 4}, {4, 2, 2}, {2, 2, 4}, {1, 1, 2, 2, 2}, {6, 2},
};
const std::vector<std::vector<int>> kRhythms3 = {
    {2, 2, 2}, {3, 1, 2}, {4, 2}, {2, 1, 1, 2}, {2, 4},
};

struct Phrase {
    std::vector<std::pair<int, int>> notes;  // (degree, eighths); degree -99 is a rest
};

// A melody for a run of bars: chord tones on the strong beats, steps between, ending on the tonic side.
Phrase MakeMelody(const Style& s, const std::vector<int>& chords, RandomSource& rnd, bool cadence) {
    // Degrees count up from the tonic of the middle octave, so the line starts one octave above
    // chords[0]; chords must not be empty.
    const auto& rhythms = s.beatsPerBar == 3 ? kRhythms3 : kRhythms4;
    Phrase p;
    int degree = 7 + chords[0];  // near the top of the middle octave
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        int chord = chords[bar];
        bool last = bar + 1 == chords.size();
        bool phraseEnd = bar % 4 == 3;
        // A rhythm is drawn for every bar, even where the phrase-end rhythm replaces it, so every
        // bar takes the same draws. Bars 4 and 8 (bar % 4 == 3) end on a long held note.
        std::vector<int> rhythm = rhythms[rnd.Draw(static_cast<int>(rhythms.size()))];
        if (phraseEnd) rhythm = s.beatsPerBar == 3 ? std::vector<int>{2, 4} : std::vector<int>{2, 6};
        for (size_t i = 0; i < rhythm.size(); ++i) {
            bool strong = i == 0;
            // The first note of each bar, and the held last note at a phrase end, land on a chord
            // tone. Every other note moves by a drawn step.
            if (strong || (phraseEnd && i + 1 == rhythm.size())) {
                // Nearest chord tone to where the line is.
                int best = degree, bestDist = 99;
                // Candidates are the chord's root, third and fifth in three octaves. Leaving
                // degrees 3-12 costs 4 extra, ties keep the first found, and the cadence's last
                // bar allows only roots. From degree 8 over chord 4, candidate 8 wins at distance
                // 0.
                for (int octave = 0; octave <= 14; octave += 7)
                    for (int t : {0, 2, 4}) {
                        int cand = chord + t + octave;
                        if (last && cadence && t != 0) continue;
                        int dist = std::abs(cand - degree) + (cand > 12 || cand < 3 ? 4 : 0);
                        if (dist < bestDist) bestDist = dist, best = cand;
                    }
                degree = best;
            } else {
                // Four falls, four rises and one repeat; the result is then clamped to degrees
                // 3-12.
                static const int kSteps[] = {-2, -1, -1, 1, 1, 2, 0, -1, 1};
                degree += kSteps[rnd.Draw(9)];
                degree = std::clamp(degree, 3, 12);
            }
            p.notes.push_back({degree, rhythm[i]});
        }
    }
    return p;
}

struct Score {
    MidiSong song;
    int melody = 0, arp = 1, pad = 2, bass = 3;
};

void AddPhrase(Score& sc, const Style& s, const Phrase& phrase, int startTick, int velocity) {
    // An eighth is half a beat, 240 ticks at 480 per beat. Each note is 20 ticks shorter than its
    // slot, leaving a gap before the next one, and rests still move the tick on. Melody notes
    // sound in octave 5.
    const int eighth = sc.song.ticksPerBeat / 2;
    int tick = startTick;
    for (auto [degree, len] : phrase.notes) {
        if (degree != -99)
            sc.song.tracks[sc.melody].notes.push_back({tick, len * eighth - 20, Key(s, degree, 5), velocity});
        tick += len * eighth;
    }
}

void AddAccompaniment(Score& sc, const Style& s, const std::vector<int>& chords, int startTick, int density,
                      int velocity) {
    const int beat = sc.song.ticksPerBeat, bar = beat * s.beatsPerBar, eighth = beat / 2;
    for (size_t b = 0; b < chords.size(); ++b) {
        int c = chords[b], t0 = startTick + static_cast<int>(b) * bar;
        // Pad: the triad held for the bar.
        for (int t : {0, 2, 4})
            sc.song.tracks[sc.pad].notes.push_back({t0, bar - 10, Key(s, c + t, 4), velocity - 20});
        // Bass: root, and the fifth on the last beat.
        sc.song.tracks[sc.bass].notes.push_back({t0, bar - beat - 10, Key(s, c, 2), velocity});
        sc.song.tracks[sc.bass].notes.push_back(
            {t0 + bar - beat, beat - 10, Key(s, c + 4, 2), velocity - 10});
        // Arpeggio in eighths (or quarters when sparse).
        static const int kPattern[] = {0, 4, 7, 9, 11, 9, 7, 4};
        // Density 2 or more steps by eighths (8 notes in a 4/4 bar, 6 in 3/4); lower density steps
        // by beats. Each note lasts two steps, so neighbours overlap, and the first note of the
        // bar is 8 louder. Pattern degrees past 7 climb into the next octave.
        int step = density >= 2 ? eighth : beat;
        for (int i = 0; i * step < bar; ++i) {
            int deg = c + kPattern[i % 8];
            sc.song.tracks[sc.arp].notes.push_back(
                {t0 + i * step, step * 2, Key(s, deg, 3), velocity - 12 + (i == 0 ? 8 : 0)});
        }
    }
}

MidiSong Compose(const Style& s) {
    Score sc;
    sc.song.title = s.title;
    sc.song.beatsPerBar = s.beatsPerBar;
    sc.song.tempoMicros = 60000000 / s.bpm;
    // Each track gives name, channel, program, volume, pan and reverb. Their order must match
    // Score's melody, arp, pad and bass indices.
    sc.song.tracks = {
        {"Melody", 0, s.melodyProgram, 100, 70, 60, {}},
        {"Arpeggio", 1, s.arpProgram, 78, 44, 70, {}},
        {"Pad", 2, s.padProgram, 70, 84, 80, {}},
        {"Bass", 3, s.bassProgram, 88, 60, 40, {}},
    };
    // The three melodies share one seeded source in this order, so reordering these calls changes
    // every tune. A and A' differ only by their draws.
    MelodyRandom rnd(s.seed);
    const int bar = sc.song.ticksPerBeat * s.beatsPerBar;
    const Phrase a = MakeMelody(s, s.progression, rnd, true);
    const Phrase a2 = MakeMelody(s, s.progression, rnd, true);
    const Phrase b = MakeMelody(s, s.bridge, rnd, false);
    // Form: intro (accompaniment) A A' B A, outro on the tonic.
    int tick = 0;
    // The intro plays the first four chords with no melody, so a progression needs at least four
    // chords.
    std::vector<int> intro(s.progression.begin(), s.progression.begin() + 4);
    AddAccompaniment(sc, s, intro, tick, 1, 58);
    tick += 4 * bar;
    struct Part {
        const Phrase* melody;
        const std::vector<int>* chords;
        int density, velocity;
    };
    const Part parts[] = {{&a, &s.progression, 1, 62},
                          {&a2, &s.progression, 2, 66},
                          {&b, &s.bridge, 2, 68},
                          {&a, &s.progression, 1, 60}};
    for (const Part& p : parts) {
        AddPhrase(sc, s, *p.melody, tick, p.velocity + 16);
        AddAccompaniment(sc, s, *p.chords, tick, p.density, p.velocity);
        tick += static_cast<int>(p.chords->size()) * bar;
    }
    // Outro: two bars of the tonic, fading.
    AddAccompaniment(sc, s, {0}, tick, 1, 52);
    // After one bar of tonic accompaniment, the pad holds the tonic triad plus the octave for two
    // more bars and the bass joins it. The melody holds the octave from the start of the outro,
    // and the song ends three bars after the last part.
    for (int t : {0, 2, 4, 7})
        sc.song.tracks[sc.pad].notes.push_back({tick + bar, bar * 2, Key(s, t, 4), 36});
    sc.song.tracks[sc.melody].notes.push_back({tick, bar * 2, Key(s, 7, 5), 60});
    sc.song.tracks[sc.bass].notes.push_back({tick + bar, bar * 2, Key(s, 0, 2), 50});
    return sc.song;
}

constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};

}  // namespace

// Styles are listed in playlist order. Each gives title, root key, scale, bpm, beats per bar,
// progression, bridge, the melody, arpeggio, pad and bass programs, and the seed.
std::vector<MidiSong> ComposeSongs() {
    // GM programs: 0 piano, 8 celesta, 11 vibraphone, 24 nylon guitar, 32 acoustic bass, 35 fretless bass,
    // 42 cello, 46 harp, 48/49 strings, 52 choir, 73 flute, 89 warm pad.
    // clang-format off
    const Style styles[] = {
        {"Morning Tide", 62, kMajor, 82, 4, {0, 4, 5, 3, 0, 3, 1, 4}, {5, 3, 0, 4, 5, 1, 3, 4}, 0, 46, 49, 32, 0x1D6A},
        {"Lantern Garden", 57, kMinor, 72, 3, {0, 5, 2, 6, 0, 3, 4, 0}, {3, 0, 5, 6, 3, 5, 4, 4}, 73, 24, 89, 42, 0x7A11},
        {"Quiet Hexes", 65, kMajor, 84, 4, {0, 5, 1, 4, 0, 3, 4, 0}, {3, 4, 2, 5, 1, 3, 4, 4}, 11, 8, 52, 35, 0x3C05},
    };
    // clang-format on
    std::vector<MidiSong> songs;
    for (const Style& s : styles) songs.push_back(Compose(s));
    return songs;
}

void AddMusicFiles(GameData& data) {
    // The names pair with ComposeSongs' order, one name per style.
    const char* names[] = {"morning_tide.mid", "lantern_garden.mid", "quiet_hexes.mid"};
    std::vector<MidiSong> songs = ComposeSongs();
    for (size_t i = 0; i < songs.size(); ++i)
        data.raw.emplace_back(std::string("music/") + names[i], EncodeMidi(songs[i]));
}

}  // namespace assetgen
