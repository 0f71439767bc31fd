#include "engine/sound/music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/sound/music_worker.h"
#include "platform/audio_testing.h"
#include "platform/fluid/fluid_sequencer.h"
#include "platform/headless/headless_audio.h"

namespace {

using Commands = std::vector<std::string>;
using namespace std::chrono_literals;

MusicCommand Cmd(MusicCommandKind kind, int arg = 0, std::string path = {}) {
    return {kind, arg, std::move(path), 0};
}

class MusicWorkerTest : public ::testing::Test {
  protected:
    void SetUp() override { headless::ResetAudio(); }
    void TearDown() override { headless::ResetAudio(); }
    // The commands sent since the last call.
    static Commands Take() {
        auto c = headless::SequencerCommands();
        headless::ClearSequencerCommands();
        return c;
    }
    void Add(int index, const std::string& path) { worker.Handle(Cmd(MusicCommandKind::Add, index, path)); }
    std::unique_ptr<platform::Sequencer> seq = platform::MakeSequencer();
    MusicWorker worker{*seq, 1234};
};

TEST_F(MusicWorkerTest, PlayOpensTheTrackOrOnlyClosesWhenThereIsNone) {
    worker.Handle(Cmd(MusicCommandKind::Play, OMusic::kRandomTrack));
    EXPECT_EQ(Take(), (Commands{"close wait"}));
    Add(0, "a.mid");
    worker.Handle(Cmd(MusicCommandKind::Play, 3));
    EXPECT_EQ(Take(), (Commands{"close wait"}));
    worker.Handle(Cmd(MusicCommandKind::Play, 0));
    EXPECT_EQ(Take(), (Commands{"close wait", "close", "open a.mid", "play"}));
    worker.Handle(Cmd(MusicCommandKind::Pause));
    worker.Handle(Cmd(MusicCommandKind::Resume));
    worker.Handle(Cmd(MusicCommandKind::Stop));
    EXPECT_EQ(Take(), (Commands{"pause", "resume", "close wait"}));
    EXPECT_FALSE(worker.Handle(Cmd(MusicCommandKind::Quit)));
    EXPECT_EQ(Take(), (Commands{"close"}));
}

TEST_F(MusicWorkerTest, PollMovesOnOnlyWhenTheSongHasStopped) {
    Add(0, "a.mid");
    worker.Poll();  // no device
    EXPECT_EQ(Take(), (Commands{"status"}));
    const struct {
        const char* mode;
        bool advances;
    } table[] = {{"playing", false}, {"PLAYING", false},  {"paused", false}, {"Pause", false},
                 {"stopped", true},  {"not ready", true}, {"seeking", true}, {"open", true}};
    for (const auto& row : table) {
        worker.Handle(Cmd(MusicCommandKind::Play, 0));
        Take();
        headless::SetSequencerMode(row.mode);
        worker.Poll();
        const Commands expected = row.advances
                                      ? Commands{"status", "close wait", "close", "open a.mid", "play"}
                                      : Commands{"status"};
        EXPECT_EQ(Take(), expected) << row.mode;
    }
    // After a stop the polls find no device and start nothing.
    worker.Handle(Cmd(MusicCommandKind::Stop));
    Take();
    for (int i = 0; i < 3; ++i) worker.Poll();
    EXPECT_EQ(Take(), (Commands{"status", "status", "status"}));
}

TEST_F(MusicWorkerTest, AFailedOpenMovesOnAtTheNextPoll) {
    Add(0, "bad.mid");
    Add(1, "good.mid");
    headless::FailSequencerOpen("bad.mid");
    worker.Handle(Cmd(MusicCommandKind::Play, 0));
    Take();
    for (int i = 0; i < 20; ++i) {
        worker.Poll();
        if (headless::SequencerCommands().back() == "play") break;
    }
    const auto c = headless::SequencerCommands();
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c.back(), "play");
    EXPECT_EQ(c[c.size() - 2], "open good.mid");
}

TEST_F(MusicWorkerTest, PlaylistAddReplacesAndRemoveTakesOneOrAll) {
    Add(0, "a.mid");
    Add(0, "b.mid");
    Add(2, "c.mid");
    EXPECT_EQ(worker.Playlist().at(0), "b.mid");
    worker.Handle(Cmd(MusicCommandKind::Remove, 7));
    EXPECT_EQ(worker.Playlist().size(), 2u);
    worker.Handle(Cmd(MusicCommandKind::Remove, 0));
    EXPECT_EQ(worker.Playlist().count(0), 0u);
    worker.Handle(Cmd(MusicCommandKind::Remove, OMusic::kAllTracks));
    EXPECT_TRUE(worker.Playlist().empty());
    EXPECT_EQ(worker.PickRandomTrack(), 0);
}

TEST_F(MusicWorkerTest, RandomTracksArePicksByPositionOverGaps) {
    for (int i : {0, 2, 5}) Add(i, "t" + std::to_string(i));
    ClassicRandomSource ref(1234);
    EXPECT_EQ(ref.Next(), 4068);  // the classic generator's first value for this seed
    ref = ClassicRandomSource(1234);
    const int keys[] = {0, 2, 5};
    for (int i = 0; i < 50; ++i) EXPECT_EQ(worker.PickRandomTrack(), keys[ref.Next() % 3]);
}

class MusicThreadTest : public MusicWorkerTest {
  protected:
    void TearDown() override {
        headless::SetSequencerBlocking(false);
        music.Shutdown();
        MusicWorkerTest::TearDown();
    }
    OMusic::Options Fast() {
        OMusic::Options o;
        o.idlePoll = 20ms;
        o.seed = 99;
        return o;
    }
    // Waits (up to two seconds) for the sequencer to have received a command.
    static bool WaitFor(const std::string& command) {
        for (int i = 0; i < 400; ++i) {
            for (const auto& c : headless::SequencerCommands())
                if (c == command) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    // Starts the music without a thread, the test running each turn, with one song as track 0 playing; the
    // sequencer's log is then empty.
    void PlayOneSong(std::string& path) {
        OMusic::Options o = Fast();
        o.ownThread = false;
        ASSERT_TRUE(music.Start(platform::MakeSequencer(), o));
        path = dir.File("a.mid", {1});
        ASSERT_TRUE(music.AddTrack(0, path));
        music.Play(0);
        ASSERT_TRUE(music.RunTurn());
        ASSERT_EQ(Take().back(), "play");
    }
    soundtest::TempDir dir;
    OMusic music;
};

TEST_F(MusicThreadTest, AddWaitsForTheThreadAndPlayUsesTheStoredPath) {
    EXPECT_FALSE(music.AddTrack(0, dir.File("x.mid", {1})));  // no thread yet
    ASSERT_TRUE(music.Start(platform::MakeSequencer(), Fast()));
    EXPECT_FALSE(music.AddTrack(0, (dir.path / "missing.mid").string()));
    const std::string a = dir.File("a.mid", {1}), b = dir.File("b.mid", {2});
    ASSERT_TRUE(music.AddTrack(1, a));
    ASSERT_TRUE(music.AddTrack(2, b));
    // Remove-all right before an add no longer eats the add.
    music.RemoveTrack(OMusic::kAllTracks);
    ASSERT_TRUE(music.AddTrack(0, b));
    for (int i = 0; i < 5; ++i) {
        headless::ClearSequencerCommands();
        music.Play(OMusic::kRandomTrack);
        EXPECT_EQ(music.playRequested, 1);
        ASSERT_TRUE(WaitFor("play"));
        const auto c = headless::SequencerCommands();
        EXPECT_NE(std::find(c.begin(), c.end(), "open " + b), c.end());
        EXPECT_EQ(std::find(c.begin(), c.end(), "open " + a), c.end());
    }
    music.Stop();
    EXPECT_EQ(music.playRequested, 0);
}

TEST_F(MusicThreadTest, AnEndedSongIsFollowedOnTheIdlePollAndStopEndsThat) {
    std::string a;
    ASSERT_NO_FATAL_FAILURE(PlayOneSong(a));
    headless::SetSequencerMode("stopped");
    ASSERT_TRUE(music.RunTurn());  // no command waits: the idle poll
    EXPECT_EQ(Take(), (Commands{"status", "close wait", "close", "open " + a, "play"}));
    music.Stop();
    ASSERT_TRUE(music.RunTurn());
    EXPECT_EQ(Take(), (Commands{"close wait"}));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(music.RunTurn());
    EXPECT_EQ(Take(), Commands(5, "status"));
}

// A window in the background stops the music on every tick: once stopped, the thread hears nothing more
// (the sequencer is asked only for its status by the idle poll), and a later play still plays.
TEST_F(MusicThreadTest, StopsAfterAStopDoNotReachTheThread) {
    std::string a;
    ASSERT_NO_FATAL_FAILURE(PlayOneSong(a));
    music.Stop();
    ASSERT_TRUE(music.RunTurn());
    EXPECT_EQ(Take(), (Commands{"close wait"}));
    for (int i = 0; i < 20; ++i) {
        music.Stop();
        EXPECT_EQ(music.playRequested, 0);
        EXPECT_EQ(music.PendingCommands(), 0u);
        ASSERT_TRUE(music.RunTurn());
    }
    EXPECT_EQ(Take(), Commands(20, "status"));
    music.Play(0);
    ASSERT_TRUE(music.RunTurn());
    EXPECT_EQ(Take().back(), "play");
    music.Stop();
    ASSERT_TRUE(music.RunTurn());
    EXPECT_EQ(Take(), (Commands{"close wait"}));
}

TEST_F(MusicThreadTest, ShutdownReturnsInTimeWhenTheSequencerBlocks) {
    auto o = Fast();
    o.stopTimeout = 200ms;
    ASSERT_TRUE(music.Start(platform::MakeSequencer(), o));
    headless::SetSequencerBlocking(true);
    music.Play(OMusic::kRandomTrack);
    ASSERT_TRUE(WaitFor("close wait"));
    const Commands stuck = headless::SequencerCommands();
    music.Shutdown();
    // Back while the thread is still held inside the sequencer: it was left to end by itself.
    EXPECT_EQ(headless::SequencerCommands(), stuck);
    EXPECT_FALSE(music.IsRunning());
    headless::SetSequencerBlocking(false);  // the stuck thread finishes by itself
}

TEST_F(MusicThreadTest, RepeatedRequestsDoNotPileUpWhileTheThreadIsBusy) {
    ASSERT_TRUE(music.Start(platform::MakeSequencer(), Fast()));
    headless::SetSequencerBlocking(true);
    music.Play(OMusic::kRandomTrack);
    ASSERT_TRUE(WaitFor("close wait"));           // the thread is stuck in the sequencer
    for (int i = 0; i < 1000; ++i) music.Stop();  // one per tick in the background
    EXPECT_EQ(music.PendingCommands(), 1u);
    music.Play(OMusic::kRandomTrack);
    music.Play(OMusic::kRandomTrack);
    music.Stop();
    EXPECT_EQ(music.PendingCommands(), 3u);
    headless::SetSequencerBlocking(false);
}

TEST_F(MusicThreadTest, ShutdownPutsTheSynthesizerLineBack) {
    headless::SetLineValues(platform::MixerLineKind::Synthesizer, 100, 200);
    ASSERT_TRUE(music.Start(platform::MakeSequencer(), Fast()));
    EXPECT_EQ(music.startVolume, 100);
    music.SetVolume(40000);
    EXPECT_EQ(headless::LineValues(platform::MixerLineKind::Synthesizer),
              (std::vector<uint32_t>{40000, 40000}));
    music.Shutdown();
    EXPECT_EQ(headless::LineValues(platform::MixerLineKind::Synthesizer), (std::vector<uint32_t>{100, 200}));
    headless::SetLineValues(platform::MixerLineKind::Synthesizer, 300, 400);
    music.Shutdown();  // twice is harmless: the line is not put back a second time
    EXPECT_EQ(headless::LineValues(platform::MixerLineKind::Synthesizer), (std::vector<uint32_t>{300, 400}));
    EXPECT_FALSE(music.IsRunning());
}

// The game's three threads at once on the real synthesizer: the music thread opening and closing songs,
// an output thread rendering them, and the main thread sending commands and moving the volume (run under
// ThreadSanitizer by scripts/test-sanitizers.sh).
TEST_F(MusicThreadTest, CommandsAndVolumeWhileTheOutputRendersTheRealSynthesizer) {
    headless::UseRealSequencer(true);
    ASSERT_TRUE(music.Start(platform::MakeSequencer(), Fast()));
    ASSERT_TRUE(music.AddTrack(0, dir.File("a.mid", soundtest::ChordMidi(1))));
    ASSERT_TRUE(music.AddTrack(1, dir.File("b.mid", soundtest::ChordMidi(2))));
    std::atomic<bool> stop{false};
    std::atomic<int> pulls{0};
    std::thread output([&] {
        while (!stop) {
            headless::PullAudio(audio::kRate / 100);
            ++pulls;
        }
    });
    for (int i = 0; i < 40; ++i) {
        if (i % 10 == 9)
            music.Stop();
        else if (i % 3 == 0)
            music.Play(i % 2 ? OMusic::kRandomTrack : 1);
        music.SetVolume(static_cast<uint32_t>(i * 1500));
        if (i == 20) music.RemoveTrack(1);
        std::this_thread::sleep_for(5ms);
    }
    music.Play(0);
    music.Shutdown();
    stop = true;
    output.join();
    EXPECT_FALSE(music.IsRunning());
    EXPECT_GT(pulls.load(), 0);
}

// The real path: a generated MIDI file through the synthesizer into the mixer.
TEST_F(MusicWorkerTest, ARealSongSoundsEndsAndIsFollowed) {
    headless::UseRealSequencer(true);
    auto real = platform::MakeSequencer();
    MusicWorker w(*real, 5);
    soundtest::TempDir dir;
    const std::string a = dir.File("a.mid", soundtest::ChordMidi(1)),
                      b = dir.File("b.mid", soundtest::ChordMidi(1));
    w.Handle(Cmd(MusicCommandKind::Add, 0, a));
    w.Handle(Cmd(MusicCommandKind::Add, 1, b));
    w.Handle(Cmd(MusicCommandKind::Play, 0));
    EXPECT_EQ(real->Mode(), "playing");
    const auto second = headless::PullAudio(audio::kRate);
    ASSERT_EQ(second.size(), size_t{audio::kRate} * 2);
    if (!audio::FindSoundFont().empty()) {
        EXPECT_GT(soundtest::Rms(second, 0, audio::kRate), 0.001);  // the first half second
    }
    // The synthesizer reports the end once the last notes have died away, a few seconds later.
    for (int i = 0; i < 50 && real->Mode() == "playing"; ++i) headless::PullAudio(audio::kRate / 10);
    EXPECT_EQ(real->Mode(), "stopped");
    Take();
    w.Poll();
    const auto c = Take();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_TRUE(c[3] == "open " + a || c[3] == "open " + b);
    EXPECT_EQ(real->Mode(), "playing");
    // A file that is no MIDI file does not open.
    EXPECT_FALSE(real->Open(dir.File("c.mid", {'M', 'T', 'h', 'x', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96})));
    EXPECT_EQ(real->Mode(), std::nullopt);
    real->Close(true);
}

// A song that cannot keep up is stopped by the sequencer, which reports it once; the next poll moves the
// playlist on to a song that plays, and the one stopped is not started again. Its blocks are charged by a
// clock of the test's: a third of the window's allowance each (seven block lengths of CPU) while the dense
// song is open, next to nothing after.
TEST_F(MusicWorkerTest, ASongThatCannotKeepUpGivesWayToTheNext) {
#if defined(_WIN32)
    GTEST_SKIP() << "the Windows builds' sequencer renders nothing of its own to charge";
#endif
    double now = 0,
           charge = audio::RenderBudget::kMaxShareOfSongTime * audio::RenderBudget::kWindowSeconds / 3;
    auto real = audio::MakeFluidSequencer(headless::AudioMixer(), audio::FindSoundFont(),
                                          [&] { return now += charge; });
    MusicWorker w(*real, 5);
    soundtest::TempDir dir;
    w.Handle(Cmd(MusicCommandKind::Add, 0, dir.File("dense.mid", soundtest::DenseNotesMidi())));
    w.Handle(Cmd(MusicCommandKind::Add, 1, dir.File("chord.mid", soundtest::ChordMidi(8))));
    testing::internal::CaptureStderr();
    w.Handle(Cmd(MusicCommandKind::Play, 0));
    EXPECT_EQ(real->Mode(), "playing");
    for (int i = 0; i < 20; ++i) headless::PullAudio(1024);  // periods of the device
    charge = 0.0001;
    // Each poll draws a track at random; the dense one no longer opens, and the one after that plays.
    for (int i = 0; i < 20 && real->Mode() != "playing"; ++i) w.Poll();
    EXPECT_EQ(real->Mode(), "playing");
    const auto second = headless::PullAudio(audio::kRate);
    if (!audio::FindSoundFont().empty()) {
        EXPECT_GT(soundtest::Rms(second), 0.001);
    }
    // Drawn again, the dense song does not open: nothing plays until the next poll.
    int refused = 0;
    for (int i = 0; i < 20; ++i) {
        w.Handle(Cmd(MusicCommandKind::Play, OMusic::kRandomTrack));
        const auto mode = real->Mode();
        refused += !mode;
        EXPECT_TRUE(!mode || *mode == "playing");
    }
    EXPECT_GT(refused, 0);
    real->Close(true);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("dense.mid"), std::string::npos) << err;
}

}  // namespace
