#pragma once
// The MIDI sequencer the music thread drives: one device at a time, opened on a file, played in the
// background, polled for its mode. The commands are calls, so a path is data and never part of a command.
#include <memory>
#include <optional>
#include <string>

namespace platform {

class Sequencer {
  public:
    virtual ~Sequencer() = default;
    // Opens the device on a MIDI file; false (and no device) when it cannot be opened.
    virtual bool Open(const std::string& path) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Stops and closes the device; wait: until it has finished closing.
    virtual void Close(bool wait) = 0;
    // The device's mode ("playing", "paused", "stopped", "not ready", ...); nothing when no device is open.
    // A song that has ended reports "stopped".
    virtual std::optional<std::string> Mode() = 0;
};

// The back end's sequencer (rendered into the same output as the sound effects).
std::unique_ptr<Sequencer> MakeSequencer();

}  // namespace platform
