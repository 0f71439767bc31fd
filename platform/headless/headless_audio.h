#pragma once
// Audio controls of the headless back end: the same mixer as the real output, pulled by the test; records of
// every sound and sequencer call; a scripted sequencer (or the real synthesizer); mixer lines as values.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio_mix.h"
#include "platform/mixer.h"

namespace headless {

// Stops every sound, clears the records and scripts, restores the defaults (device and lines present,
// scripted sequencer). Buffers, lines and sequencers made before stay valid.
void ResetAudio();

// Without a device, no effect device opens, the shared voice plays nothing and no mixer line opens.
void SetAudioDeviceAvailable(bool available);

// The next frames of the mixer's output, interleaved stereo.
std::vector<float> PullAudio(int frames);
audio::Mixer& AudioMixer();

// "playsound <bytes> stop|nostop accepted|dropped", "create <n> <bytes>", "fill <n> <bytes>",
// "attenuation <n> <att>", "play <n>[ restart]", "restore <n>", "stopsound"; n counts buffers from 1.
std::vector<std::string> SoundCalls();
// Forgets the calls recorded so far (long runs, whose records would otherwise grow without end).
void ClearSoundCalls();
// Marks every live effect buffer lost: silent, its plays refused, until restored and filled.
void LoseSoundBuffers();

// A change made outside the program: notifies the open lines of that kind.
void SetLineValues(platform::MixerLineKind kind, uint32_t left, uint32_t right);
std::vector<uint32_t> LineValues(platform::MixerLineKind kind);

// "open <path>", "play", "pause", "resume", "close", "close wait", "status"; from every sequencer made.
std::vector<std::string> SequencerCommands();
void ClearSequencerCommands();
// The scripted device: opens fail for these paths; the open device's mode can be forced ("stopped" ends a
// song, "not ready", "PLAYING"); while blocking, every call waits until released.
void FailSequencerOpen(const std::string& path);
void SetSequencerMode(const std::string& mode);
void SetSequencerBlocking(bool block);
// Sequencers made from now on play through the real synthesizer into the mixer.
void UseRealSequencer(bool real);

}  // namespace headless
