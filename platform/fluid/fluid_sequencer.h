#pragma once
// The MIDI sequencer on libfluidsynth, rendered into our mixer and timed by the samples it renders.
#include <memory>
#include <string>

#include "platform/audio_mix.h"
#include "platform/sequencer.h"

namespace audio {

// The General MIDI SoundFont: $GLIMMERHOLD_SOUNDFONT when set, else the first standard one installed;
// empty when there is none (music is then silent).
std::string FindSoundFont();

// A sequencer whose synthesizer is a source of mixer (which must outlive it).
std::unique_ptr<platform::Sequencer> MakeFluidSequencer(Mixer& mixer, const std::string& soundFont);

}  // namespace audio
