// The WAV reader: chunk parsing, conversion, and an effect buffer filled and played from the image.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sound/sound_data.h"
#include "platform/audio_mix.h"
#include "platform/headless/headless_audio.h"
#include "platform/sound_out.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    audio::WavInfo info;
    if (audio::ParseWav(data, size, info)) {
        if (info.dataOffset + info.dataSize > size) __builtin_trap();
        const auto out = audio::ConvertToOutput(info.format, data + info.dataOffset, info.dataSize);
        if (out.size() != audio::ConvertedFrames(info.format, info.dataSize) * audio::kChannels)
            __builtin_trap();
    }
    static auto device = platform::OpenSoundOut();
    auto image = std::make_shared<const std::vector<uint8_t>>(data, data + size);
    OSoundData sound(device.get());
    if (sound.Load(image) && sound.FillBuffer()) {
        sound.SetVolume(40000);
        sound.Play(false);
        headless::PullAudio(256);
    }
    platform::PlaySoundImage(data, size, true);
    headless::PullAudio(64);
    // The back end records every call; kept, the record grows with each input, which then frees less than
    // it allocates and is run again under the leak check.
    headless::ClearSoundCalls();
    return 0;
}
