#pragma once
// What the music thread does with each command and on each idle poll; owns the playlist and the
// sequencer's device. Kept apart from the thread so it can be driven step by step.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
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

// Between the main thread and the music thread: the commands one way, the acknowledgements the other.
struct MusicMailbox {
    std::mutex mu;
    std::condition_variable wake;   // to the thread: a command or quit
    std::condition_variable reply;  // to the caller: an add stored, or the thread ended
    std::deque<MusicCommand> queue;
    bool quit = false;
    bool done = false;
    uint64_t acked = 0;
    bool stopSent = false;  // the last command sent was a stop

    void Send(MusicCommand command);
    size_t Pending();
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
    // One turn of the music thread: the next command, or the poll once idle has passed without one. False
    // once the thread is to end.
    bool Turn(MusicMailbox& box, std::chrono::milliseconds idle);

    const std::map<int, std::string>& Playlist() const { return playlist_; }
    bool autoAdvance = true;

  private:
    void PlaySteps(int index);

    platform::Sequencer& seq_;
    ClassicRandomSource rng_;  // the thread's own sequence
    std::map<int, std::string> playlist_;
    bool openFailed_ = false;
};
