// The SDL2 audio back end: one output device (44.1 kHz stereo float) pulled from our mixer, which carries
// the effects, the shared voice and the synthesizer.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "platform/audio_mix.h"
#include "platform/fluid/fluid_sequencer.h"
#include "platform/mixer.h"
#include "platform/mixer_services.h"
#include "platform/sdl/close_signals.h"
#include "platform/sequencer.h"
#include "platform/sound_out.h"

namespace platform {
namespace {

// The audio libraries' device probe reports every backend and card it tries on standard error (eight lines of
// ALSA's on a machine without a sound card). Those lines are held back while the device is opened.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

struct AudioDevice {
    audio::Mixer mixer;
    std::mutex mu;
    bool tried = false, open = false;
    SDL_AudioDeviceID device = 0;

    bool Ensure() {
        std::lock_guard lock(mu);
        if (open || tried) return open;
        tried = true;
        if (!OpenDevice()) {
            std::fprintf(stderr, "No sound device: the game plays without sound.\n");
            return false;
        }
        SDL_PauseAudioDevice(device, 0);
        open = true;
        return true;
    }
    bool OpenDevice() {
        QuietStderr quiet;
        sdl::InstallCloseSignalHandlers();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        SDL_AudioSpec want{}, have{};
        want.freq = audio::kRate;
        want.format = AUDIO_F32SYS;
        want.channels = audio::kChannels;
        want.samples = 1024;
        want.callback = &AudioDevice::Callback;
        want.userdata = this;
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device != 0) return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    void Close() {
        std::lock_guard lock(mu);
        tried = true;
        if (!open) return;
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open = false;
    }
    static void SDLCALL Callback(void* user, Uint8* stream, int len) {
        static_cast<AudioDevice*>(user)->mixer.Render(
            reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * audio::kChannels));
    }
};

// Never destroyed: buffers, lines and a sequencer released late at exit may still reach the mixer.
AudioDevice& A() {
    static AudioDevice* a = new AudioDevice;
    return *a;
}

}  // namespace

std::unique_ptr<SoundOut> OpenSoundOut() {
    if (!A().Ensure()) return nullptr;
    return std::make_unique<audio::MixerSoundOut>(A().mixer);
}

bool PlaySoundImage(const uint8_t* image, size_t size, bool stopCurrent) {
    if (!A().Ensure()) return false;
    return audio::PlayImage(A().mixer, image, size, stopCurrent);
}

void StopSoundImage() {
    A().mixer.StopShared();
}

void ShutdownAudio() {
    A().Close();
}

std::unique_ptr<MixerLine> OpenMixerLine(MixerLineKind kind, ControlChangeFn onChange) {
    if (!A().Ensure()) return nullptr;
    return audio::MakeMixerLine(A().mixer, kind, std::move(onChange));
}

// Without an output device the sequencer still answers; its songs just never advance.
std::unique_ptr<Sequencer> MakeSequencer() {
    A().Ensure();
    return audio::MakeFluidSequencer(A().mixer, audio::FindSoundFont());
}

}  // namespace platform
