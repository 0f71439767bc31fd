#pragma once
// One line of the mixer (wave-out, synthesizer or speakers) and its volume control. Volumes are raw control
// values, 0..65535 on every back end; -1 means the line has no usable control.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/mixer.h"

class OVolumeOut {
  public:
    enum Kind : uint8_t { kWaveOut = 0, kSynthesizer = 1, kSpeakers = 2 };
    using ChangeCallback = void (*)(int volume, uint32_t user);

    explicit OVolumeOut(int lineKind);
    virtual ~OVolumeOut();
    OVolumeOut(const OVolumeOut&) = delete;
    OVolumeOut& operator=(const OVolumeOut&) = delete;

    virtual bool IsAvailable();
    virtual bool EnableLine();
    virtual bool DisableLine();
    virtual int GetSteps();
    virtual int GetMinimum();
    virtual int GetMaximum();
    // Channel 0's value, or -1.
    virtual int GetVolume();
    // Every channel := volume, when it lies within the control's bounds (so -1 changes nothing).
    virtual void SetVolume(uint32_t volume);
    virtual void SetChangeCallback(ChangeCallback callback, uint32_t user);

    // Every channel's own value, so that an owner can put the line back exactly as it found it.
    std::vector<uint32_t> GetChannelVolumes();
    void SetChannelVolumes(const std::vector<uint32_t>& values);

    void OnControlChange(uint32_t controlId);

  private:
    bool OpenMixer();
    void CloseMixer();
    bool FindVolumeControl();
    bool SetLineEnabled(bool on);

    uint8_t lineKind_;
    bool mixerOpen_ = false, lineFound_ = false, volumeUsable_ = false;
    uint32_t controlId_ = 0;
    int channels_ = 0;
    uint32_t minimum_ = UINT32_MAX, maximum_ = UINT32_MAX, steps_ = 0;
    ChangeCallback callback_ = nullptr;
    uint32_t user_ = 0;
    std::unique_ptr<platform::MixerLine> line_;
};

// The line that receives change notifications: the last one opened, null after any is destroyed.
extern OVolumeOut* gCurrentVolumeOut;
