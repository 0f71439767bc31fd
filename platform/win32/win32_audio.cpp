// Sound on Windows: DirectSound effect buffers with volume control, the shared voice through PlaySound from
// memory, the MIDI sequencer through MCI command strings, and the mixer API's lines.
#include "platform/win32/win32_backend.h"
// After windows.h.
#include <mmsystem.h>
// After mmsystem.h.
#include <dsound.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/audio_mix.h"
#include "platform/mixer.h"
#include "platform/sequencer.h"
#include "platform/sound_out.h"

namespace win32 {

// Returns nothing for an empty path or one holding a double quote or a byte below 0x20; bytes of
// 0x80 and above pass because each is read as unsigned. For example, "music\\a b.mid" becomes open
// "music\a b.mid" type sequencer alias followed by kMusicAlias.
std::optional<std::string> MciOpenCommand(const std::string& path) {
    if (path.empty()) return std::nullopt;
    // The path sits between double quotes: one of its own, or a control character, would end or bend
    // the command.
    for (unsigned char c : path)
        if (c == '"' || c < 0x20) return std::nullopt;
    return std::string("open \"") + path + "\" type sequencer alias " + kMusicAlias;
}

}  // namespace win32

namespace platform {
namespace {

// DirectSound wants a window for its cooperative level; before the program's window exists the desktop
// stands in.
HWND SoundWindow() {
    HWND w = win32::MainWindowHandle();
    return w ? w : GetDesktopWindow();
}

// Owns one reference to a DirectSound buffer and gives it up in the destructor after stopping it.
// size_ is the byte length fixed at creation, so every Fill rewrites the whole buffer. silence_
// stays 0 until SetSilence changes it.
class DsBuffer final : public SoundBuffer {
  public:
    DsBuffer(IDirectSoundBuffer* buffer, uint32_t size) : buffer_(buffer), size_(size) {}
    ~DsBuffer() override {
        if (buffer_) {
            buffer_->Stop();
            buffer_->Release();
        }
    }
    // Locks the entire buffer, which can come back as two regions. The first region takes the
    // caller's bytes from offset 0 and the second from offset n1. For example, with size_ 4410 and
    // 2205 bytes given, the first 2205 bytes are copied and the other 2205 are set to silence_.
    // Bytes past size_ are ignored, and null bytes or a size of 0 silence the whole buffer.
    bool Fill(const uint8_t* bytes, size_t size) override {
        void* p1 = nullptr;
        void* p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        if (FAILED(buffer_->Lock(0, size_, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER))) return false;
        // Short fills keep the buffer's length: the rest is silence of the format (128 for 8 bits).
        auto copy = [&](void* dst, DWORD n, size_t offset) {
            if (!dst) return;
            // A region that starts at or past the caller's data gets no copy and is all silence.
            const size_t have = bytes && offset < size ? std::min<size_t>(n, size - offset) : 0;
            if (have) std::memcpy(dst, bytes + offset, have);
            std::memset(static_cast<uint8_t*>(dst) + have, silence_, n - have);
        };
        copy(p1, n1, 0);
        copy(p2, n2, n1);
        buffer_->Unlock(p1, n1, p2, n2);
        return true;
    }
    // The value is in hundredths of a decibel, and DirectSound takes -10000 to 0. For example,
    // -20000 is clamped to -10000.
    void SetAttenuation(int hundredthsDb) override {
        buffer_->SetVolume(std::clamp(hundredthsDb, DSBVOLUME_MIN, DSBVOLUME_MAX));
    }
    // With flags 0 the buffer plays once without looping. Without restart it carries on from
    // wherever its play position was.
    void Play(bool restart) override {
        if (restart) buffer_->SetCurrentPosition(0);
        buffer_->Play(0, 0, 0);
    }
    // Status reports 0 when the status cannot be read, so both of these queries then answer false.
    bool IsPlaying() const override { return Status() & DSBSTATUS_PLAYING; }
    bool IsLost() const override { return Status() & DSBSTATUS_BUFFERLOST; }
    // A restored buffer's memory has to be written again, so the caller follows this with a Fill.
    bool Restore() override { return SUCCEEDED(buffer_->Restore()); }
    void SetSilence(uint8_t s) { silence_ = s; }

  private:
    DWORD Status() const {
        DWORD s = 0;
        if (FAILED(buffer_->GetStatus(&s))) return 0;
        return s;
    }
    IDirectSoundBuffer* buffer_;
    uint32_t size_;
    uint8_t silence_ = 0;
};

class DsOut final : public SoundOut {
  public:
    explicit DsOut(IDirectSound* ds) : ds_(ds) {}
    ~DsOut() override { ds_->Release(); }
    // Refuses a format audio::IsPlayableFormat rejects, a size of 0, a size above DSBSIZE_MAX, and
    // a size whose converted frames exceed audio::kMaxFrames. Only volume control is asked for,
    // which is all SetAttenuation needs. For mono 16-bit at 22050 Hz, blockAlign is 2 and
    // nAvgBytesPerSec is 44100.
    std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& f, uint32_t size) override {
        if (!audio::IsPlayableFormat(f) || size == 0 || size > DSBSIZE_MAX ||
            audio::ConvertedFrames(f, size) > audio::kMaxFrames)
            return nullptr;
        WAVEFORMATEX wf{};
        wf.wFormatTag = WAVE_FORMAT_PCM;
        wf.nChannels = f.channels;
        wf.nSamplesPerSec = f.samplesPerSec;
        wf.wBitsPerSample = f.bitsPerSample;
        wf.nBlockAlign = f.blockAlign;
        wf.nAvgBytesPerSec = f.samplesPerSec * f.blockAlign;
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DSBCAPS_CTRLVOLUME;
        desc.dwBufferBytes = size;
        desc.lpwfxFormat = &wf;
        IDirectSoundBuffer* b = nullptr;
        if (FAILED(ds_->CreateSoundBuffer(&desc, &b, nullptr)) || !b) return nullptr;
        auto buffer = std::make_unique<DsBuffer>(b, size);
        // 8-bit PCM is unsigned, so its midpoint 128 is silence, while 16-bit silence is 0. This
        // must be set before the fill below so the new buffer starts silent.
        buffer->SetSilence(f.bitsPerSample == 8 ? 128 : 0);
        buffer->Fill(nullptr, 0);
        return buffer;
    }

  private:
    IDirectSound* ds_;
};

// The shared voice's image: PlaySound reads it while it sounds, so it lives until replaced after a stop.
struct SharedVoice {
    std::mutex mu;
    std::vector<uint8_t> current;
};
// Made once and never freed, so the image survives static destruction. The local static makes the
// first creation thread-safe.
SharedVoice& Voice() {
    static SharedVoice* v = new SharedVoice;
    return *v;
}

}  // namespace

std::unique_ptr<SoundOut> OpenSoundOut() {
    IDirectSound* ds = nullptr;
    if (FAILED(DirectSoundCreate(nullptr, &ds, nullptr)) || !ds) return nullptr;
    if (FAILED(ds->SetCooperativeLevel(SoundWindow(), DSSCL_NORMAL))) {
        ds->Release();
        return nullptr;
    }
    return std::make_unique<DsOut>(ds);
}

// The mutex is held across the whole exchange. With stopCurrent, the playing sound is stopped and
// its image dropped first. Otherwise SND_NOSTOP makes PlaySound fail while another sound is
// playing. SND_NODEFAULT keeps a failed call silent, and SND_NOWAIT returns at once if the driver
// is busy.
bool PlaySoundImage(const uint8_t* image, size_t size, bool stopCurrent) {
    // Our own checks first: PlaySound would read whatever the chunk sizes claim.
    audio::WavInfo info;
    if (!image || !audio::ParseWav(image, size, info)) return false;
    SharedVoice& v = Voice();
    std::lock_guard lock(v.mu);
    // PlaySound keeps reading asynchronous memory images after it returns, so it is given this
    // copy rather than the caller's image.
    std::vector<uint8_t> next(image, image + size);
    const DWORD flags = SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_NOWAIT | (stopCurrent ? 0 : SND_NOSTOP);
    if (stopCurrent) {
        PlaySoundA(nullptr, nullptr, 0);
        v.current.clear();
    }
    // Refused while another sound plays (no stop): the old image stays, it may still be sounding.
    if (!PlaySoundA(reinterpret_cast<LPCSTR>(next.data()), nullptr, flags)) return false;
    // After the swap, next holds the old image and frees it on return. That is only reached once
    // nothing of it can still be playing.
    v.current.swap(next);
    return true;
}

// Stops the sound but keeps the image; it is freed only when a later successful PlaySoundImage
// replaces it.
void StopSoundImage() {
    std::lock_guard lock(Voice().mu);
    PlaySoundA(nullptr, nullptr, 0);
}

void ShutdownAudio() {
    StopSoundImage();
}

// ---- MIDI through MCI ----

namespace {

// Every command goes to the one alias kMusicAlias, so every instance drives the same MCI device.
// open_ records only whether this object's own Open succeeded, and the destructor closes the
// device only then.
class MciSequencer final : public Sequencer {
  public:
    ~MciSequencer() override {
        if (open_) Send("close");
    }
    bool Open(const std::string& path) override {
        const auto command = win32::MciOpenCommand(path);
        if (!command) return false;
        open_ = mciSendStringA(command->c_str(), nullptr, 0, nullptr) == 0;
        return open_;
    }
    void Play() override { Send("play"); }
    void Pause() override { Send("pause"); }
    // Resume is "play" with two blanks, as the music thread has always sent it.
    void Resume() override { Send("play "); }
    void Close(bool wait) override {
        Send("close", wait);
        open_ = false;
    }
    // Replies with the device's mode word, such as "playing" or "stopped". Without an open device
    // MCI reports an error, and the result is nothing. The last byte is forced to a terminator in
    // case the reply filled the buffer.
    std::optional<std::string> Mode() override {
        char reply[1024] = {};
        const std::string cmd = std::string("status ") + win32::kMusicAlias + " mode wait";
        if (mciSendStringA(cmd.c_str(), reply, sizeof reply, nullptr) != 0) return std::nullopt;
        reply[sizeof reply - 1] = '\0';
        return std::string(reply);
    }

  private:
    // Builds "verb alias", adding " wait" to block until MCI finishes; for example, Send("close",
    // true) sends close, the alias, then wait. Errors are ignored. Resume's "play " therefore
    // comes out with two blanks before the alias.
    static void Send(const char* verb, bool wait = false) {
        std::string cmd = std::string(verb) + " " + win32::kMusicAlias + (wait ? " wait" : "");
        mciSendStringA(cmd.c_str(), nullptr, 0, nullptr);
    }
    bool open_ = false;
};

}  // namespace

std::unique_ptr<Sequencer> MakeSequencer() {
    return std::make_unique<MciSequencer>();
}

// ---- Mixer lines ----

namespace {

constexpr char kNotifyClass[] = "OVolumeOutNotify";

class WinMixerLine;

LRESULT CALLBACK NotifyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Opens one mixer line and caches its volume and mute controls. A message-only window carries the
// mixer's change notices back through NotifyProc. The window's user data points at this object, so
// the mixer is closed before the window is destroyed.
class WinMixerLine final : public MixerLine {
  public:
    WinMixerLine(ControlChangeFn onChange) : onChange_(std::move(onChange)) {}
    ~WinMixerLine() override {
        if (mixer_) mixerClose(mixer_);
        if (window_) DestroyWindow(window_);
    }

    // The order matters. The window must exist before mixerOpen, which posts to it, and its user
    // data is set first so the first notice already finds this object. A failed RegisterClassA is
    // ignored: when the class is already registered by an earlier line, CreateWindowExA still
    // succeeds with it.
    bool Open(MixerLineKind kind) {
        if (mixerGetNumDevs() == 0) return false;
        UINT id = 0;
        // Takes the mixer behind the default wave output first, then mixer 0.
        if (mixerGetID(reinterpret_cast<HMIXEROBJ>(static_cast<UINT_PTR>(WAVE_MAPPER)), &id,
                       MIXER_OBJECTF_WAVEOUT) != MMSYSERR_NOERROR &&
            mixerGetID(nullptr, &id, MIXER_OBJECTF_MIXER) != MMSYSERR_NOERROR)
            return false;
        // A hidden window hears of changes made outside (MM_MIXM_CONTROL_CHANGE).
        HINSTANCE inst = GetModuleHandleA(nullptr);
        WNDCLASSA wc{};
        wc.lpfnWndProc = NotifyProc;
        wc.hInstance = inst;
        wc.lpszClassName = kNotifyClass;
        RegisterClassA(&wc);
        window_ = CreateWindowExA(0, kNotifyClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, inst, nullptr);
        if (!window_) return false;
        SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        if (mixerOpen(&mixer_, id, reinterpret_cast<DWORD_PTR>(window_), 0, CALLBACK_WINDOW) !=
            MMSYSERR_NOERROR) {
            mixer_ = nullptr;
            return false;
        }
        // Indexed by the kind's value, 0 to 2, which OpenMixerLine checks before calling Open.
        static constexpr DWORD kTypes[] = {MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT,
                                           MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER,
                                           MIXERLINE_COMPONENTTYPE_DST_SPEAKERS};
        MIXERLINEA line{};
        line.cbStruct = sizeof line;
        line.dwComponentType = kTypes[static_cast<int>(kind)];
        if (mixerGetLineInfoA(reinterpret_cast<HMIXEROBJ>(mixer_), &line,
                              MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE) != MMSYSERR_NOERROR)
            return false;
        // A line reporting 0 channels counts as 1, so every value array has at least one entry.
        lineChannels_ = std::max<DWORD>(line.cChannels, 1);
        // A missing control leaves its optional empty. Open still succeeds, and the calls that
        // need that control return false.
        volume_ = FindControl(line.dwLineID, MIXERCONTROL_CONTROLTYPE_VOLUME);
        mute_ = FindControl(line.dwLineID, MIXERCONTROL_CONTROLTYPE_MUTE);
        return true;
    }

    // A control flagged disabled is reported as not found. channels is 1 for a uniform control.
    bool FindVolumeControl(VolumeControl& c) override {
        if (!volume_ || (volume_->fdwControl & MIXERCONTROL_CONTROLF_DISABLED)) return false;
        c.id = volume_->dwControlID;
        c.minimum = volume_->Bounds.dwMinimum;
        c.maximum = volume_->Bounds.dwMaximum;
        c.steps = volume_->Metrics.cSteps;
        c.channels = static_cast<int>(Channels(*volume_));
        return true;
    }

    // Reads one value per channel per item; a non-uniform stereo control gives two. On failure,
    // values is left as it was.
    bool GetValues(std::vector<uint32_t>& values) override {
        if (!volume_) return false;
        std::vector<MIXERCONTROLDETAILS_UNSIGNED> v(Values(*volume_));
        MIXERCONTROLDETAILS d = Details(*volume_, v.data(), sizeof v[0]);
        if (mixerGetControlDetailsA(reinterpret_cast<HMIXEROBJ>(mixer_), &d,
                                    MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE) !=
            MMSYSERR_NOERROR)
            return false;
        values.clear();
        for (const auto& x : v) values.push_back(x.dwValue);
        return true;
    }

    bool SetValues(const std::vector<uint32_t>& values) override {
        if (!volume_ || values.empty()) return false;
        // Missing channels take the last value given.
        std::vector<MIXERCONTROLDETAILS_UNSIGNED> v(Values(*volume_));
        // Extra values are ignored. For example, on a stereo control {mid} sets both channels to
        // mid, and {a, b, c} sets a and b.
        for (size_t i = 0; i < v.size(); ++i) v[i].dwValue = values[std::min(i, values.size() - 1)];
        MIXERCONTROLDETAILS d = Details(*volume_, v.data(), sizeof v[0]);
        return mixerSetControlDetails(reinterpret_cast<HMIXEROBJ>(mixer_), &d,
                                      MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE) ==
               MMSYSERR_NOERROR;
    }

    // The mute control works inverted: enabling the line writes 0 (not muted) to every entry.
    bool SetEnabled(bool on) override {
        if (!mute_) return false;
        std::vector<MIXERCONTROLDETAILS_BOOLEAN> v(Values(*mute_));
        for (auto& x : v) x.fValue = on ? 0 : 1;
        MIXERCONTROLDETAILS d = Details(*mute_, v.data(), sizeof v[0]);
        return mixerSetControlDetails(reinterpret_cast<HMIXEROBJ>(mixer_), &d,
                                      MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE) ==
               MMSYSERR_NOERROR;
    }

    void Changed(uint32_t controlId) {
        if (onChange_) onChange_(controlId);
    }

  private:
    // Asks for the first control of that type on the line and returns a copy of its description,
    // or nothing on error.
    std::optional<MIXERCONTROLA> FindControl(DWORD lineId, DWORD type) {
        MIXERCONTROLA control{};
        control.cbStruct = sizeof control;
        MIXERLINECONTROLSA lc{};
        lc.cbStruct = sizeof lc;
        lc.dwLineID = lineId;
        lc.dwControlType = type;
        lc.cControls = 1;
        lc.cbmxctrl = sizeof control;
        lc.pamxctrl = &control;
        if (mixerGetLineControlsA(reinterpret_cast<HMIXEROBJ>(mixer_), &lc,
                                  MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE) !=
            MMSYSERR_NOERROR)
            return std::nullopt;
        return control;
    }
    DWORD Channels(const MIXERCONTROLA& c) const {
        return (c.fdwControl & MIXERCONTROL_CONTROLF_UNIFORM) ? 1 : lineChannels_;
    }
    DWORD Items(const MIXERCONTROLA& c) const {
        return (c.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) ? std::max<DWORD>(c.cMultipleItems, 1) : 1;
    }
    // Channels times items; for example, a non-uniform stereo control with no multiple items needs
    // 2 entries. A multiple control reporting 0 items still counts one.
    size_t Values(const MIXERCONTROLA& c) const { return static_cast<size_t>(Channels(c)) * Items(c); }
    MIXERCONTROLDETAILS Details(const MIXERCONTROLA& c, void* values, DWORD each) const {
        MIXERCONTROLDETAILS d{};
        d.cbStruct = sizeof d;
        d.dwControlID = c.dwControlID;
        d.cChannels = Channels(c);
        // Only multiple controls may give an item count; every other control gets 0.
        d.cMultipleItems = (c.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) ? c.cMultipleItems : 0;
        d.cbDetails = each;
        d.paDetails = values;
        return d;
    }

    ControlChangeFn onChange_;
    HMIXER mixer_ = nullptr;
    HWND window_ = nullptr;
    DWORD lineChannels_ = 1;
    std::optional<MIXERCONTROLA> volume_, mute_;
};

// For a change notice, lp carries the control's ID. Before the user data is set it reads as null,
// and the notice is dropped. Every message, including handled ones, still reaches DefWindowProcA.
LRESULT CALLBACK NotifyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == MM_MIXM_CONTROL_CHANGE)
        if (auto* line = reinterpret_cast<WinMixerLine*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)))
            line->Changed(static_cast<uint32_t>(lp));
    return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

std::unique_ptr<MixerLine> OpenMixerLine(MixerLineKind kind, ControlChangeFn onChange) {
    // Kinds outside 0 to 2 are refused here because Open uses the kind as an index into kTypes.
    if (static_cast<int>(kind) < 0 || static_cast<int>(kind) > 2) return nullptr;
    auto line = std::make_unique<WinMixerLine>(std::move(onChange));
    // A failed Open returns null, and the destructor releases whatever mixer handle or window was
    // already made.
    if (!line->Open(kind)) return nullptr;
    return line;
}

}  // namespace platform
