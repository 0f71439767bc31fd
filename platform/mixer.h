#pragma once
// Mixer lines: the volume of the effects' wave-out line and of the synthesizer line. On our back ends they
// are gains of the program's own mixer, never the desktop's.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

enum class MixerLineKind { WaveOut = 0, Synthesizer = 1, Speakers = 2 };

struct VolumeControl {
    uint32_t id = 0;
    uint32_t minimum = 0, maximum = 0, steps = 0;
    int channels = 0;
};

class MixerLine {
  public:
    virtual ~MixerLine() = default;
    // The line's volume control; false when it has none that can be used.
    virtual bool FindVolumeControl(VolumeControl& control) = 0;
    // One raw value per channel.
    virtual bool GetValues(std::vector<uint32_t>& values) = 0;
    virtual bool SetValues(const std::vector<uint32_t>& values) = 0;
    // Mute off (on) or on (!on); false when the line has no such control.
    virtual bool SetEnabled(bool on) = 0;
};

// Called with the control id when a volume changes outside the caller.
using ControlChangeFn = std::function<void(uint32_t controlId)>;

// The line of the given kind; null when there is no mixer or no such line.
std::unique_ptr<MixerLine> OpenMixerLine(MixerLineKind kind, ControlChangeFn onChange);

}  // namespace platform
