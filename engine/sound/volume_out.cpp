/*
 * Wraps one platform mixer line and its volume control, checking bounds before every write and
 * answering -1 from every query when no usable control was found. The constructor opens the line
 * and registers a capture-less notification lambda that forwards to whichever object
 * gCurrentVolumeOut names, then looks up the control. OnControlChange filters by control id,
 * re-reads channel 0 and calls the owner's callback. CloseMixer clears every flag, so a failed
 * open leaves all getters at -1.
 */
#include "engine/sound/volume_out.h"

#include <algorithm>

OVolumeOut* gCurrentVolumeOut = nullptr;

OVolumeOut::OVolumeOut(int lineKind) : lineKind_(static_cast<uint8_t>(lineKind)) {
    mixerOpen_ = OpenMixer();
    if (!mixerOpen_) return;
    // The global names the newest object, so earlier objects stop receiving notifications from
    // here on.
    gCurrentVolumeOut = this;
    if (!FindVolumeControl()) {
        CloseMixer();
        gCurrentVolumeOut = nullptr;
    }
}

OVolumeOut::~OVolumeOut() {
    if (mixerOpen_) CloseMixer();
    // Cleared even when it names another object, so after any destruction no object is notified
    // until a new one is built.
    gCurrentVolumeOut = nullptr;
}

bool OVolumeOut::OpenMixer() {
    // lineKind_ is uint8_t, so a negative kind such as -1 arrives as 255 and is rejected here.
    if (lineKind_ > kSpeakers) return false;
    line_ = platform::OpenMixerLine(static_cast<platform::MixerLineKind>(lineKind_), [](uint32_t id) {
        if (gCurrentVolumeOut) gCurrentVolumeOut->OnControlChange(id);
    });
    return line_ != nullptr;
}

void OVolumeOut::CloseMixer() {
    line_.reset();
    lineFound_ = false;
    mixerOpen_ = false;
    volumeUsable_ = false;
}

bool OVolumeOut::FindVolumeControl() {
    if (!mixerOpen_ || !line_) return false;
    platform::VolumeControl c;
    if (line_->FindVolumeControl(c)) {
        // A driver reporting no channels would leave nothing to read.
        volumeUsable_ = c.channels >= 1;
        controlId_ = c.id;
        // Clamped because channels_ sizes the vectors built in SetVolume and checked in the
        // channel getters and setters.
        channels_ = std::max(c.channels, 0);
        minimum_ = c.minimum;
        maximum_ = c.maximum;
        steps_ = c.steps;
    } else {
        // Without a control the line still counts as found, so EnableLine and DisableLine keep
        // working while volumeUsable_ stays false.
        minimum_ = maximum_ = steps_ = 0;
    }
    lineFound_ = true;
    return true;
}

bool OVolumeOut::SetLineEnabled(bool on) {
    return lineFound_ && line_ && line_->SetEnabled(on);
}

bool OVolumeOut::IsAvailable() {
    return volumeUsable_;
}
bool OVolumeOut::EnableLine() {
    return SetLineEnabled(true);
}
bool OVolumeOut::DisableLine() {
    return SetLineEnabled(false);
}
int OVolumeOut::GetSteps() {
    return volumeUsable_ ? static_cast<int>(steps_) : -1;
}
int OVolumeOut::GetMinimum() {
    return volumeUsable_ ? static_cast<int>(minimum_) : -1;
}
int OVolumeOut::GetMaximum() {
    return volumeUsable_ ? static_cast<int>(maximum_) : -1;
}

int OVolumeOut::GetVolume() {
    const auto values = GetChannelVolumes();
    return values.empty() ? -1 : static_cast<int>(values[0]);
}

void OVolumeOut::SetVolume(uint32_t volume) {
    // Unsigned compare: SetVolume(-1) arrives as 4294967295, above the maximum, so nothing is
    // written.
    if (!volumeUsable_ || volume < minimum_ || volume > maximum_) return;
    line_->SetValues(std::vector<uint32_t>(static_cast<size_t>(channels_), volume));
}

void OVolumeOut::SetChangeCallback(ChangeCallback callback, uint32_t user) {
    callback_ = callback;
    user_ = user;
}

std::vector<uint32_t> OVolumeOut::GetChannelVolumes() {
    std::vector<uint32_t> values;
    if (!volumeUsable_ || !line_->GetValues(values)) return {};
    // A back end returning more values than channels is trimmed; fewer are passed through as they
    // are.
    if (values.size() > static_cast<size_t>(channels_)) values.resize(static_cast<size_t>(channels_));
    return values;
}

void OVolumeOut::SetChannelVolumes(const std::vector<uint32_t>& values) {
    // All or nothing: a wrong count, or any one value out of bounds, writes no channel.
    if (!volumeUsable_ || values.size() != static_cast<size_t>(channels_)) return;
    for (uint32_t v : values)
        if (v < minimum_ || v > maximum_) return;
    line_->SetValues(values);
}

void OVolumeOut::OnControlChange(uint32_t controlId) {
    if (controlId != controlId_) return;
    // Re-reads the value rather than trusting the notification; a failed read (-1) or an unset
    // callback calls nothing.
    const int v = GetVolume();
    if (v != -1 && callback_) callback_(v, user_);
}
