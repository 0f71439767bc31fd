#pragma once
// What the music thread does with each command and on each idle poll; owns the playlist and the
// sequencer's device. Kept apart from the thread so it can be driven step by step.
#include <cstdint>
#include <map>
#include <string>

#include "platform/sequencer.h"

// The thread's own generator, values 0..32767 (the classic linear congruential rand()).
class Rand15 {
  public:
    explicit Rand15(uint32_t seed) : state_(seed) {}
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

  private:
    uint32_t state_;
};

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
    Rand15 rng_;
    std::map<int, std::string> playlist_;
    bool openFailed_ = false;
};
