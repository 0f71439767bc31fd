#pragma once
// Background music: a playlist of MIDI files played by one worker thread that owns the sequencer. The main
// thread sends commands through a locked queue; after a second without commands the thread checks whether
// the song has ended and moves on to a random track.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/sound/music_worker.h"
#include "engine/sound/volume_out.h"
#include "platform/sequencer.h"

class OMusic {
  public:
    static constexpr int kRandomTrack = MusicWorker::kRandomTrack;
    static constexpr int kAllTracks = MusicWorker::kAllTracks;

    struct Options {
        std::chrono::milliseconds idlePoll{1000};
        std::chrono::milliseconds stopTimeout{1000};  // Shutdown waits this long for the thread
        std::chrono::milliseconds ackTimeout{1000};   // AddTrack waits this long for the thread
        uint32_t seed = 1;                            // the thread's generator
        // False: no thread is started; the caller runs each turn with RunTurn, so tests can step it.
        bool ownThread = true;
    };

    OMusic() = default;
    ~OMusic();
    OMusic(const OMusic&) = delete;
    OMusic& operator=(const OMusic&) = delete;

    // Opens the synthesizer line, records its volume and starts the thread on the back end's sequencer, its
    // generator seeded with seed.
    bool Start(uint32_t seed);
    bool Start(std::unique_ptr<platform::Sequencer> sequencer, const Options& options);
    // Stops the thread (waiting at most the stop timeout; a thread stuck in the sequencer is left to end by
    // itself) and puts the synthesizer line back as it was.
    void Shutdown();
    bool IsRunning() const;
    // Commands sent and not yet taken by the thread.
    size_t PendingCommands() const;
    // Without a thread of its own: one turn of the thread's loop on the caller, polling at once when no
    // command waits. False when it has ended.
    bool RunTurn();

    // index kRandomTrack: a random playlist track.
    void Play(int index);
    void Stop();
    // index kAllTracks: every track.
    void RemoveTrack(int index);
    // False when the file cannot be opened (or no thread runs); otherwise waits for the thread to store it.
    bool AddTrack(int index, const std::string& path);
    void SetVolume(uint32_t volume);
    // The synthesizer line's volume, or -1 without a line.
    int Volume();

    uint8_t playRequested = 0;
    int startVolume = -1;

  private:
    struct Shared {
        MusicMailbox box;
        std::chrono::milliseconds idlePoll{1000};
        std::unique_ptr<platform::Sequencer> sequencer;
        std::unique_ptr<MusicWorker> worker;
    };
    static void ThreadMain(std::shared_ptr<Shared> shared);
    void Send(MusicCommand command);

    Options options_;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
    uint64_t nextTicket_ = 0;
    std::unique_ptr<OVolumeOut> synth_;
    std::vector<uint32_t> startChannels_;
};

extern OMusic gMusic;
