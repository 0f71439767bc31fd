/*
 * Holds each effect's file image by id and plays it in one of two modes: mode 0 hands the image to
 * the platform's shared voice, and mode 1 plays the effect's own OSoundData buffer on device_.
 * SetDirectSoundMode builds or releases those buffers, while LoadSound builds one only if mode 1
 * is already on. Volume goes to the wave-out line in mode 0 and to the buffers in mode 1. Shutdown
 * puts the line's saved channels back.
 */
#include "engine/sound/sound.h"

#include "platform/file_read.h"

OSound gSound;

OSound::~OSound() {
    Shutdown();
}

void OSound::Start() {
    // A second Start keeps the first line and the values saved from it.
    if (waveOut_) return;
    waveOut_ = std::make_unique<OVolumeOut>(OVolumeOut::kWaveOut);
    startVolume = waveOut_->GetVolume();
    startChannels_ = waveOut_->GetChannelVolumes();
}

void OSound::Shutdown() {
    UnloadSound(-1);
    if (mode == 1) ReleaseDirectSound();
    mode = 0;  // a later Start opens the device again
    // Put the line back in either mode: the saved volume may have gone to it before the mode switch.
    if (waveOut_) {
        waveOut_->SetChannelVolumes(startChannels_);
        waveOut_.reset();
    }
    device_.reset();
}

bool OSound::SetDirectSoundMode(bool on) {
    if (on == (mode == 1)) return true;
    if (mode == 1) {
        ReleaseDirectSound();
        mode = 0;
        return true;
    }
    // mode stays 0 until the device opens, so a failed open leaves PlaySound mode in force.
    mode = 0;
    device_ = platform::OpenSoundOut();
    if (!device_) return false;
    // Effects loaded in PlaySound mode get their buffers here. One whose image is refused gets
    // null and later falls back to the shared voice in Play.
    for (auto& [id, info] : sounds) info.soundData = NewSoundData(info.image);
    mode = 1;
    return true;
}

std::unique_ptr<OSoundData> OSound::NewSoundData(const WavImage& image) {
    auto data = std::make_unique<OSoundData>(device_.get());
    if (!data->Load(image) || !data->FillBuffer()) return nullptr;
    return data;
}

bool OSound::LoadSound(int id, const std::string& path) {
    // The old effect goes first, so a file that cannot be read leaves the id unloaded.
    UnloadSound(id);
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    if (!platform::ReadRegularFile(path, kMaxFileBytes, *bytes)) return false;
    WavInfoStruct& info = sounds[id];
    info.path = path;
    info.image = std::move(bytes);
    if (mode == 1) info.soundData = NewSoundData(info.image);
    return true;
}

void OSound::Play(int id, bool restart) {
    auto it = sounds.find(id);
    if (it == sounds.end() || !enabled) return;
    WavInfoStruct& info = it->second;
    if (mode == 1 && device_ && info.soundData) {
        info.soundData->SetVolume(volume);
        info.soundData->Play(restart);
        return;
    }
    // This is also reached in mode 1 by an effect whose buffer was refused.
    if (info.image) platform::PlaySoundImage(info.image->data(), info.image->size(), restart);
}

void OSound::UnloadSound(int id) {
    if (id == -1) {
        sounds.clear();
        return;
    }
    sounds.erase(id);
}

void OSound::SetVolume(int v) {
    volume = v;
    if (mode == 0) {
        if (waveOut_) waveOut_->SetVolume(static_cast<uint32_t>(v));
        return;
    }
    for (auto& [id, info] : sounds)
        if (info.soundData) info.soundData->SetVolume(volume);
}

int OSound::EffectVolume() {
    if (mode == 1) return volume;
    return waveOut_ ? waveOut_->GetVolume() : -1;
}

void OSound::ReleaseDirectSound() {
    for (auto& [id, info] : sounds) info.soundData.reset();
    device_.reset();
}
