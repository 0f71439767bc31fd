/*
 * Adapts the sound-buffer, sound-out, shared-voice and mixer-line interfaces onto one Mixer. Each
 * MixerSoundBuffer holds one voice from construction to destruction, and each Fill converts the
 * bytes to output floats and hands the mixer a new shared, immutable vector of the buffer's full
 * converted length. MixerSoundOut checks format and length before any voice is taken. PlayImage
 * parses a WAV image for the shared voice, and MixerLineImpl maps a line kind onto a mixer line,
 * forwarding outside volume changes through an observer token.
 */
#include "platform/mixer_services.h"

#include <algorithm>

namespace audio {

MixerSoundBuffer::MixerSoundBuffer(Mixer& mixer, const platform::PcmFormat& format, uint32_t size)
    : mixer_(mixer), format_(format), size_(size), voice_(mixer.NewVoice()) {
    // A zero-filled vector of the full converted length, so the voice is silent but already has
    // its length before the first Fill.
    mixer_.SetVoiceSamples(
        voice_, std::make_shared<const std::vector<float>>(ConvertedFrames(format, size) * kChannels));
}

MixerSoundBuffer::~MixerSoundBuffer() {
    mixer_.DeleteVoice(voice_);
}

bool MixerSoundBuffer::Fill(const uint8_t* bytes, size_t size) {
    // Bytes past the buffer's size are dropped, so a longer fill never lengthens the voice.
    size = std::min<size_t>(size, size_);
    // Short fills keep the buffer's length: the rest stays silent.
    auto samples = ConvertToOutput(format_, bytes, size);
    // Padding or trimming to the length computed from size_ keeps every fill the same length as
    // the constructor's silent samples.
    samples.resize(ConvertedFrames(format_, size_) * kChannels, 0.0f);
    // The whole sample vector is replaced, not written into.
    mixer_.SetVoiceSamples(voice_, std::make_shared<const std::vector<float>>(std::move(samples)));
    return true;
}

void MixerSoundBuffer::SetAttenuation(int hundredthsDb) {
    mixer_.SetVoiceGain(voice_, AttenuationGain(hundredthsDb));
}
void MixerSoundBuffer::Play(bool restart) {
    mixer_.PlayVoice(voice_, restart);
}
bool MixerSoundBuffer::IsPlaying() const {
    return mixer_.VoicePlaying(voice_);
}

std::unique_ptr<platform::SoundBuffer> MixerSoundOut::CreateBuffer(const platform::PcmFormat& format,
                                                                   uint32_t size) {
    // Null for an unplayable format or a buffer longer than kMaxFrames once converted, checked
    // before the buffer takes a voice.
    if (!IsPlayableFormat(format) || ConvertedFrames(format, size) > kMaxFrames) return nullptr;
    return std::make_unique<MixerSoundBuffer>(mixer_, format, size);
}

bool PlayImage(Mixer& mixer, const uint8_t* image, size_t size, bool stopCurrent) {
    // Without stopCurrent, a shared sound still playing wins and this call fails; with it,
    // PlayShared is told to stop that sound.
    if (!stopCurrent && mixer.SharedPlaying()) return false;
    WavInfo info;
    if (!ParseWav(image, size, info)) return false;
    auto samples = ConvertToOutput(info.format, image + info.dataOffset, info.dataSize);
    // An image whose data converts to no samples fails instead of starting an empty sound.
    if (samples.empty()) return false;
    return mixer.PlayShared(std::make_shared<const std::vector<float>>(std::move(samples)), stopCurrent);
}

namespace {

class MixerLineImpl final : public platform::MixerLine {
  public:
    MixerLineImpl(Mixer& mixer, platform::MixerLineKind kind, platform::ControlChangeFn onChange)
        : mixer_(mixer), kind_(kind), line_(static_cast<audio::Line>(kind)) {
        // An observer is added only when there is a callback; otherwise token_ stays 0, which the
        // destructor reads as nothing to remove. The callback gets the control id, for example
        // 0x101 for Synthesizer.
        if (onChange)
            token_ =
                mixer_.AddLineObserver(line_, [kind, f = std::move(onChange)] { f(VolumeControlId(kind)); });
    }
    ~MixerLineImpl() override {
        if (token_) mixer_.RemoveLineObserver(token_);
    }
    bool FindVolumeControl(platform::VolumeControl& c) override {
        c.id = VolumeControlId(kind_);
        c.minimum = 0;
        c.maximum = kLineMax;
        // One step for each raw value from 0 through kLineMax.
        c.steps = kLineMax + 1;
        c.channels = 2;
        return true;
    }
    bool GetValues(std::vector<uint32_t>& values) override {
        const auto v = mixer_.LineValues(line_);
        values.assign(v.begin(), v.end());
        return true;
    }
    bool SetValues(const std::vector<uint32_t>& values) override {
        if (values.empty()) return false;
        // One value sets both channels alike; values past the second are ignored.
        mixer_.SetLineValues(line_, {values[0], values.size() > 1 ? values[1] : values[0]}, token_);
        return true;
    }
    bool SetEnabled(bool on) override {
        // Mute is the opposite of on.
        mixer_.SetLineMute(line_, !on);
        return true;
    }

  private:
    Mixer& mixer_;
    platform::MixerLineKind kind_;
    audio::Line line_;
    int token_ = 0;
};

}  // namespace

std::unique_ptr<platform::MixerLine> MakeMixerLine(Mixer& mixer, platform::MixerLineKind kind,
                                                   platform::ControlChangeFn onChange) {
    return std::make_unique<MixerLineImpl>(mixer, kind, std::move(onChange));
}

}  // namespace audio
