#pragma once
// What the music thread does with each command and on each idle poll; owns the playlist and the
// sequencer's device. Kept apart from the thread so it can be driven step by step.
#include <cstdint>
#include <map>
#include <string>

#include "engine/random/random_source.h"
#include "platform/sequencer.h"

// In priority order.
enum class MusicCommandKind { Quit, Play, Stop, Resume, Pause, Remove, Add };

struct MusicCommand {
    MusicCommandKind kind = MusicCommandKind::Play;
    int arg = 0;
    std::string path;     // Add
    uint64_t ticket = 0;  // Add: acknowledged by number
};

class MusicWorker {
  public:
    static constexpr int kRandomTrack = -999999;
    static constexpr int kAllTracks = -1;

    MusicWorker(platform::Sequencer& sequencer, uint32_t seed) : seq_(sequencer), rng_(seed) {}

    // False once the command is Quit.
    bool Handle(const MusicCommand& command);
    // After the idle timeout: a song that has ended (or a track that failed to open) moves on to a random
    // one.
    void Poll();
    int PickRandomTrack();

    const std::map<int, std::string>& Playlist() const { return playlist_; }
    bool autoAdvance = true;

  private:
    void PlaySteps(int index);

    platform::Sequencer& seq_;
    ClassicRandomSource rng_;  // the thread's own sequence
    std::map<int, std::string> playlist_;
    bool openFailed_ = false;
};
