/*
 * Wraps one device buffer for one WAV image. MapWaveFile parses the image and keeps it shared,
 * Load sizes a buffer to the data chunk in the image's format, and FillBuffer rewinds and copies
 * the whole chunk in through ReadSamples. The image is kept after the fill so that Play can refill
 * a buffer the device reports lost.
 */
#include "engine/sound/sound_data.h"

#include <cmath>
#include <cstring>

#include "platform/audio_mix.h"

OSoundData::OSoundData(platform::SoundOut* device) : device_(device) {}

OSoundData::~OSoundData() {
    UnmapWaveFile();
    buffer_.reset();
}

bool OSoundData::MapWaveFile(WavImage image) {
    UnmapWaveFile();
    if (!image) return false;
    audio::WavInfo info;
    if (!audio::ParseWav(image->data(), image->size(), info)) return false;
    view_ = std::move(image);
    format_ = info.format;
    dataOffset_ = info.dataOffset;
    dataSize_ = info.dataSize;
    position_ = dataOffset_;
    return true;
}

void OSoundData::UnmapWaveFile() {
    view_.reset();
    dataSize_ = 0;
    dataOffset_ = position_ = 0;
}

bool OSoundData::Load(WavImage image) {
    if (!device_ || !MapWaveFile(std::move(image))) return false;
    buffer_ = device_->CreateBuffer(format_, dataSize_);
    return buffer_ != nullptr;
}

bool OSoundData::FillBuffer() {
    if (!buffer_) return false;
    Rewind();
    std::vector<uint8_t> block(dataSize_);
    const uint32_t n = ReadSamples(block.data(), dataSize_);
    buffer_->Fill(block.data(), n);
    return true;
}

int OSoundData::Attenuation(int volume) {
    // Maps 0..65535 linearly onto -3000..0 and truncates toward zero: 32768 gives 1500.02 - 3000 =
    // -1499.98, so the result is -1499.
    return static_cast<int>(std::trunc(volume / 65535.0 * 3000.0 - 3000.0));
}

void OSoundData::SetVolume(int volume) {
    if (buffer_) buffer_->SetAttenuation(Attenuation(volume));
}

void OSoundData::Play(bool restart) {
    if (!buffer_) return;
    if (buffer_->IsLost() && buffer_->Restore()) FillBuffer();
    buffer_->Play(restart);
}

void OSoundData::Rewind() {
    if (view_) position_ = dataOffset_;
}

uint32_t OSoundData::ReadSamples(uint8_t* destination, uint32_t length) {
    // 64-bit: offset + size must not wrap.
    const uint64_t end = dataOffset_ + dataSize_;
    // A data chunk that runs past the image, or a read position already at its end, reads nothing.
    if (!view_ || position_ >= end || end > view_->size()) return 0;
    const uint64_t remaining = end - position_;
    const uint32_t count = remaining < length ? static_cast<uint32_t>(remaining) : length;
    std::memcpy(destination, view_->data() + position_, count);
    if (count < length)
        std::memset(destination + count, format_.bitsPerSample == 8 ? 128 : 0, length - count);
    position_ += count;
    return count;
}

uint32_t OSoundData::GetDataSize() const {
    return view_ ? dataSize_ : 0;
}
