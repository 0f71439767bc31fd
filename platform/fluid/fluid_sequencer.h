#pragma once
// The MIDI sequencer on libfluidsynth, rendered into our mixer and timed by the samples it renders.
#include <functional>
#include <memory>
#include <string>

#include "platform/audio_mix.h"
#include "platform/sequencer.h"

namespace audio {

// The General MIDI SoundFont: $GLIMMERHOLD_SOUNDFONT when set, else the first standard one installed;
// empty when there is none (music is then silent).
std::string FindSoundFont();

// The CPU seconds the calling thread has used; what a song's rendering is charged by.
using CpuClock = std::function<double()>;

// A sequencer whose synthesizer is a source of mixer (which must outlive it). A song whose rendering does not
// keep up with its playing (RenderBudget) is stopped, reported on standard error once, and refused from then
// on: the sequencer reports it "stopped", as a song that has ended.
std::unique_ptr<platform::Sequencer> MakeFluidSequencer(Mixer& mixer, const std::string& soundFont,
                                                        CpuClock cpuClock = {});

}  // namespace audio
