/*
 * Parses RIFF WAVE images, converts their PCM to the output's interleaved stereo float at kRate,
 * builds canonical WAV images, and runs the Mixer and RenderBudget. ParseWav walks the chunks and
 * hands the format chunk to ParseFormat, which rejects anything IsPlayableFormat refuses;
 * ConvertToOutput sizes its result with ConvertedFrames. Mixer state sits under mu_, except the
 * music sources, which sit under sourcesMu_. Render takes sourcesMu_ first and then mu_, mixes the
 * voices, releases mu_ and only then calls the sources. RenderBudget keeps a sliding window of
 * block costs.
 */
#include "platform/audio_mix.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audio {
namespace {

// Little-endian reads; p must have 2 or 4 readable bytes.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Returns false in every case, so callers can return its result directly; the reason is stored
// only when why is non-null.
bool Fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

// The sub-format GUID of extensible PCM: 00000001-0000-0010-8000-00aa00389b71.
constexpr uint8_t kPcmGuid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71};

// Fields sit at fixed offsets in the chunk body. For the extensible tag 0xFFFE, the chunk needs at
// least 40 bytes and a cbSize (offset 16) of at least 22 before the sub-format at offset 24 is
// compared.
bool ParseFormat(const uint8_t* p, uint32_t size, platform::PcmFormat& f, std::string* why) {
    if (size < 16) return Fail(why, "format chunk too short");
    const uint16_t tag = U16(p);
    if (tag == 0xFFFE) {
        if (size < 40 || U16(p + 16) < 22) return Fail(why, "extensible format chunk too short");
        if (std::memcmp(p + 24, kPcmGuid, 16) != 0) return Fail(why, "not PCM");
    } else if (tag != 1) {
        return Fail(why, "not PCM");
    }
    f.channels = U16(p + 2);
    f.samplesPerSec = U32(p + 4);
    f.blockAlign = U16(p + 12);
    f.bitsPerSample = U16(p + 14);
    if (!IsPlayableFormat(f)) return Fail(why, "unsupported PCM format");
    return true;
}

}  // namespace

bool IsPlayableFormat(const platform::PcmFormat& f) {
    if (f.channels != 1 && f.channels != 2) return false;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
    if (f.samplesPerSec < 1000 || f.samplesPerSec > 192000) return false;
    // blockAlign must equal the bytes of one frame, e.g. stereo 16-bit gives 2 * 16 / 8 = 4. This
    // also keeps it non-zero, which the modulo in ParseWav and the division in ConvertedFrames
    // rely on.
    return f.blockAlign == f.channels * f.bitsPerSample / 8;
}

bool ParseWav(const uint8_t* image, size_t size, WavInfo& info, std::string* why) {
    info = WavInfo{};
    if (!image || size < 12) return Fail(why, "shorter than a RIFF header");
    if (std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0)
        return Fail(why, "not a RIFF WAVE file");
    bool haveFormat = false, haveData = false;
    // pos and body are 64-bit, so body + chunkSize cannot wrap even when a chunk claims a size
    // near 2^32.
    uint64_t pos = 12;
    // Scanning stops once both chunks are found, so chunks after them are never checked. Fewer
    // than 8 bytes left ends the scan.
    while (pos + 8 <= size && !(haveFormat && haveData)) {
        const uint8_t* chunk = image + pos;
        const uint32_t chunkSize = U32(chunk + 4);
        const uint64_t body = pos + 8;
        if (body + chunkSize > size) return Fail(why, "chunk runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (haveFormat) return Fail(why, "two format chunks");
            if (!ParseFormat(image + body, chunkSize, info.format, why)) return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return Fail(why, "data before format");
            info.dataOffset = static_cast<size_t>(body);
            // Trimmed to whole frames: a 7-byte chunk with blockAlign 4 gives 4.
            info.dataSize = chunkSize - chunkSize % info.format.blockAlign;
            haveData = true;
        }
        // RIFF bodies are padded to even length, so an odd size skips one pad byte.
        pos = body + chunkSize + (chunkSize & 1);
    }
    if (!haveFormat) return Fail(why, "no format chunk");
    if (!haveData) return Fail(why, "no data chunk");
    // The limit applies after conversion: 61000 mono 8-bit bytes at 1000 Hz become 2,690,100
    // output frames, above the 2,646,000 allowed.
    if (ConvertedFrames(info.format, info.dataSize) > kMaxFrames) return Fail(why, "too long");
    return true;
}

size_t ConvertedFrames(const platform::PcmFormat& f, size_t size) {
    if (!IsPlayableFormat(f)) return 0;
    const uint64_t frames = size / f.blockAlign;
    // Rounds up: 3 frames at 22050 Hz give ceil(3 * 44100 / 22050) = 6. An unplayable format
    // yields 0.
    return static_cast<size_t>((frames * kRate + f.samplesPerSec - 1) / f.samplesPerSec);
}

std::vector<float> ConvertToOutput(const platform::PcmFormat& f, const uint8_t* bytes, size_t size) {
    const size_t outFrames = ConvertedFrames(f, size);
    // A zero count also covers a buffer without one whole frame, which keeps inFrames - 1 below
    // from wrapping.
    if (outFrames == 0 || outFrames > kMaxFrames || !bytes) return {};
    const size_t inFrames = size / f.blockAlign;
    auto sample = [&](size_t frame, int ch) -> float {
        const uint8_t* p = bytes + frame * f.blockAlign;
        // Mono reads its single channel for both outputs.
        const int c = f.channels == 2 ? ch : 0;
        // 8-bit is unsigned with 128 as silence, so 0 maps to -1 and 255 to 127/128; 16-bit is
        // signed and divided by 32768.
        if (f.bitsPerSample == 8) return (static_cast<int>(p[c]) - 128) / 128.0f;
        return static_cast<int16_t>(U16(p + 2 * c)) / 32768.0f;
    };
    std::vector<float> out(outFrames * kChannels);
    // At the output rate, outFrames equals inFrames, so frames are copied one to one.
    if (f.samplesPerSec == static_cast<uint32_t>(kRate)) {
        for (size_t i = 0; i < outFrames; ++i)
            for (int ch = 0; ch < kChannels; ++ch) out[i * 2 + ch] = sample(i, ch);
        return out;
    }
    // step is input frames per output frame. Output frame i sits at input position i * step and is
    // interpolated between its neighbours: at 22050 Hz, frame 1 sits at 0.5 between 0 and 8192,
    // giving 4096 / 32768 = 0.125.
    const double step = static_cast<double>(f.samplesPerSec) / kRate;
    for (size_t i = 0; i < outFrames; ++i) {
        const double at = i * step;
        // Positions past the last input frame clamp both neighbours to it, so the tail holds the
        // last sample, e.g. at = 2.5 with 3 frames.
        const size_t i0 = std::min(static_cast<size_t>(at), inFrames - 1);
        const size_t i1 = std::min(i0 + 1, inFrames - 1);
        const float t = static_cast<float>(at - static_cast<double>(i0));
        for (int ch = 0; ch < kChannels; ++ch)
            out[i * 2 + ch] = sample(i0, ch) + (sample(i1, ch) - sample(i0, ch)) * t;
    }
    return out;
}

platform::PcmFormat MakePcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
    return {channels, rate, bits, static_cast<uint16_t>(channels * bits / 8)};
}

// The 44-byte header: the RIFF size is everything after its first 8 bytes (36 + data), the fmt
// chunk is 16 bytes with tag 1, and the byte rate is rate * blockAlign.
std::vector<uint8_t> BuildWav(const platform::PcmFormat& f, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out(44 + data.size());
    auto u32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto u16 = [&](size_t at, uint16_t v) { out[at] = v & 0xFF, out[at + 1] = v >> 8; };
    std::memcpy(&out[0], "RIFF", 4);
    u32(4, static_cast<uint32_t>(36 + data.size()));
    std::memcpy(&out[8], "WAVEfmt ", 8);
    u32(16, 16);
    u16(20, 1);
    u16(22, f.channels);
    u32(24, f.samplesPerSec);
    u32(28, f.samplesPerSec * f.blockAlign);
    u16(32, f.blockAlign);
    u16(34, f.bitsPerSample);
    std::memcpy(&out[36], "data", 4);
    u32(40, static_cast<uint32_t>(data.size()));
    if (!data.empty()) std::memcpy(&out[44], data.data(), data.size());
    return out;
}

float AttenuationGain(int hundredthsDb) {
    // The attenuation is clamped to -100..0 dB, and gain = 10^(hundredths / 2000): -2000 gives
    // 0.1, and any positive value gives 1.
    return static_cast<float>(std::pow(10.0, std::clamp(hundredthsDb, -10000, 0) / 2000.0));
}

Mixer::Mixer() = default;

// While the voice is busy, the new samples are dropped unless stopCurrent is set. Otherwise they
// replace the current ones from frame 0 and play only if non-null and non-empty.
bool Mixer::PlayShared(Samples samples, bool stopCurrent) {
    std::lock_guard lock(mu_);
    if (shared_.playing && !stopCurrent) return false;
    shared_.samples = std::move(samples);
    shared_.pos = 0;
    shared_.playing = shared_.samples && !shared_.samples->empty();
    return shared_.playing;
}

void Mixer::StopShared() {
    std::lock_guard lock(mu_);
    // Also drops the sample reference and resets the gain to 1.
    shared_ = Voice{};
}

bool Mixer::SharedPlaying() const {
    std::lock_guard lock(mu_);
    return shared_.playing;
}

int Mixer::NewVoice() {
    std::lock_guard lock(mu_);
    // nextId_ also numbers observers and sources, so no two tokens of any kind share a value.
    voices_.emplace_back(nextId_, Voice{});
    return nextId_++;
}

void Mixer::DeleteVoice(int voice) {
    std::lock_guard lock(mu_);
    std::erase_if(voices_, [&](const auto& v) { return v.first == voice; });
}

// Callers must hold mu_.
Mixer::Voice* Mixer::FindVoice(int id) {
    for (auto& [key, v] : voices_)
        if (key == id) return &v;
    return nullptr;
}
const Mixer::Voice* Mixer::FindVoice(int id) const {
    return const_cast<Mixer*>(this)->FindVoice(id);
}

void Mixer::SetVoiceSamples(int voice, Samples samples) {
    std::lock_guard lock(mu_);
    Voice* found = FindVoice(voice);
    if (!found) return;
    Voice& v = *found;
    v.samples = std::move(samples);
    const size_t frames = v.samples ? v.samples->size() / kChannels : 0;
    // A buffer still longer than the position keeps both the position and the playing state. A
    // shorter one rewinds and stops the voice.
    if (v.pos >= frames) v.pos = 0, v.playing = false;
}

void Mixer::SetVoiceGain(int voice, float gain) {
    std::lock_guard lock(mu_);
    if (Voice* v = FindVoice(voice)) v->gain = gain;
}

void Mixer::PlayVoice(int voice, bool restart) {
    std::lock_guard lock(mu_);
    Voice* found = FindVoice(voice);
    if (!found) return;
    Voice& v = *found;
    if (restart) v.pos = 0;
    // Plays only with samples and a position before their end. MixVoice rewinds a finished voice,
    // so a plain play starts it again.
    v.playing = v.samples && v.pos < v.samples->size() / kChannels;
}

bool Mixer::VoicePlaying(int voice) const {
    std::lock_guard lock(mu_);
    const Voice* v = FindVoice(voice);
    return v && v->playing;
}

int Mixer::PlayingVoices() const {
    std::lock_guard lock(mu_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const auto& v) { return v.second.playing; }));
}

std::array<uint32_t, 2> Mixer::LineValues(Line line) const {
    std::lock_guard lock(mu_);
    return lines_[static_cast<int>(line)].values;
}

// Callbacks are gathered under mu_ and run after it is released, so an observer may call back into
// the mixer. Unchanged values notify no one. nextId_ starts at 1, so the default token 0 skips no
// observer.
void Mixer::SetLineValues(Line line, std::array<uint32_t, 2> values, int fromToken) {
    std::vector<std::function<void()>> notify;
    {
        std::lock_guard lock(mu_);
        auto& state = lines_[static_cast<int>(line)];
        for (auto& v : values) v = std::min(v, kLineMax);
        if (state.values == values) return;
        state.values = values;
        for (const auto& o : observers_)
            if (o.line == line && o.token != fromToken) notify.push_back(o.changed);
    }
    for (auto& f : notify) f();
}

void Mixer::SetLineMute(Line line, bool mute) {
    std::lock_guard lock(mu_);
    lines_[static_cast<int>(line)].mute = mute;
}

int Mixer::AddLineObserver(Line line, std::function<void()> changed) {
    std::lock_guard lock(mu_);
    observers_.push_back({nextId_, line, std::move(changed)});
    return nextId_++;
}

void Mixer::RemoveLineObserver(int token) {
    std::lock_guard lock(mu_);
    std::erase_if(observers_, [&](const Observer& o) { return o.token == token; });
}

// mu_ is released before sourcesMu_ is taken. Render holds sourcesMu_ and then mu_, so holding
// both here in the other order could deadlock.
int Mixer::AddSource(Source source) {
    int token;
    {
        std::lock_guard lock(mu_);
        token = nextId_++;
    }
    std::lock_guard lock(sourcesMu_);
    sources_.emplace_back(token, std::move(source));
    return token;
}

// Render holds sourcesMu_ while sources run, so this waits out a render in progress.
void Mixer::RemoveSource(int token) {
    std::lock_guard lock(sourcesMu_);
    std::erase_if(sources_, [&](const auto& s) { return s.first == token; });
}

// Callers must hold mu_. A raw value of 32768 gives about 0.5.
std::array<float, 2> Mixer::Gains(Line line) const {
    const auto& s = lines_[static_cast<int>(line)];
    if (s.mute) return {0.0f, 0.0f};
    return {s.values[0] / static_cast<float>(kLineMax), s.values[1] / static_cast<float>(kLineMax)};
}

void Mixer::MixVoice(Voice& v, float* out, int frames, float left, float right) {
    const float* src = v.samples->data();
    const size_t total = v.samples->size() / kChannels;
    // n is limited to the frames left after pos.
    const size_t n = std::min<size_t>(frames, total - std::min(v.pos, total));
    for (size_t i = 0; i < n; ++i) {
        out[2 * i] += src[2 * (v.pos + i)] * v.gain * left;
        out[2 * i + 1] += src[2 * (v.pos + i) + 1] * v.gain * right;
    }
    v.pos += n;
    // A finished buffer rewinds, so the next play starts it again.
    if (v.pos >= total) v.pos = 0, v.playing = false;
}

void Mixer::Render(float* out, int frames) {
    if (frames <= 0) return;
    const size_t samples = static_cast<size_t>(frames) * kChannels;
    // Held for the whole period, so sources cannot be added or removed mid-render, while
    // main-thread calls only need mu_.
    std::lock_guard sourcesLock(sourcesMu_);
    // Whether out holds this period's mix yet. Until something sounds it is left as it is, so a silent
    // period costs one clear and the music can be written straight into out.
    bool written = false;
    std::array<float, 2> synth, master;
    {
        std::lock_guard lock(mu_);
        auto mix = [&](Voice& v, float left, float right) {
            if (!v.playing || !v.samples) return;
            // The first voice that sounds clears out before adding into it.
            if (!written) std::fill(out, out + samples, 0.0f), written = true;
            MixVoice(v, out, frames, left, right);
        };
        const auto wave = Gains(Line::WaveOut);
        mix(shared_, wave[0], wave[1]);
        // Releases a finished shared buffer.
        if (!shared_.playing) shared_.samples.reset();
        // Effect voices get no line gain, only their own gain.
        for (auto& [id, v] : voices_) mix(v, 1.0f, 1.0f);
        // The gains of this period, as they stood when it began.
        synth = Gains(Line::Synthesizer);
        master = Gains(Line::Master);
    }
    // The synthesizer's gain is applied in the master pass when its music is all that sounds.
    bool scaleBySynth = false;
    for (auto& [id, source] : sources_) {
        if (!written) {
            // When nothing sounds yet, the first source writes straight into out and its
            // synthesizer gain is deferred.
            written = scaleBySynth = source(out, frames);
            continue;
        }
        scratch_.resize(samples);
        if (!source(scratch_.data(), frames)) continue;
        if (scaleBySynth) {
            // A later source sounds, so the deferred gain is applied now; i & 1 picks the channel
            // of the interleaved sample.
            for (size_t i = 0; i < samples; ++i) out[i] *= synth[i & 1];
            scaleBySynth = false;
        }
        for (int i = 0; i < frames; ++i) {
            out[2 * i] += scratch_[2 * i] * synth[0];
            out[2 * i + 1] += scratch_[2 * i + 1] * synth[1];
        }
    }
    if (!written) {
        // Nothing sounded: out may still hold what the device left, so it is cleared.
        std::fill(out, out + samples, 0.0f);
        return;
    }
    // Adding 0 keeps the result the mix into a cleared buffer gave: a negative zero becomes 0.
    const std::array<float, 2> pre = scaleBySynth ? synth : std::array<float, 2>{1.0f, 1.0f};
    for (int i = 0; i < frames; ++i) {
        // Master gain and clipping to -1..1 come last.
        out[2 * i] = std::clamp((out[2 * i] * pre[0] + 0.0f) * master[0], -1.0f, 1.0f);
        out[2 * i + 1] = std::clamp((out[2 * i + 1] * pre[1] + 0.0f) * master[1], -1.0f, 1.0f);
    }
}

// With 4096-frame blocks, a window of 4 * 44100 = 176400 frames keeps 44 blocks. A block costing
// its own song time (0.0929 s) passes the 2 s allowance on the 22nd block. At least one block
// always stays.
bool RenderBudget::Add(double cost, int frames) {
    blocks_.push_back({cost, frames});
    cost_ += cost, frames_ += frames;
    // The window keeps the latest blocks that make up at least its length of song.
    const int64_t window = static_cast<int64_t>(kWindowSeconds * kRate);
    while (blocks_.size() > 1 && frames_ - blocks_.front().frames >= window) {
        cost_ -= blocks_.front().cost, frames_ -= blocks_.front().frames;
        blocks_.pop_front();
    }
    return cost_ > kMaxShareOfSongTime * kWindowSeconds;
}

// Empties the window so the next Add starts with the full allowance.
void RenderBudget::Reset() {
    blocks_.clear();
    cost_ = 0, frames_ = 0;
}

}  // namespace audio
