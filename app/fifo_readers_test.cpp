// A FIFO in place of each kind of file the game reads. Opening one for reading waits for a writer that never
// comes, so each reader runs in a forked child that an alarm ends: a reader that blocks fails the case
// instead of hanging the run. What each must do is what it does for a missing file.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"
#include "engine/clip/clip.h"
#include "engine/clip/clip_testing.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/jpeg.h"
#include "engine/screen/engine.h"
#include "engine/screen/screen_testing.h"
#include "engine/sound/music.h"
#include "engine/sound/sound.h"
#include "platform/audio_mix.h"
#include "platform/file_read.h"
#include "platform/fluid/fluid_sequencer.h"
#include "toolkit/file_view.h"
#include "toolkit/scroll_text.h"
#include "toolkit/text_testing.h"

namespace {

namespace fs = std::filesystem;

// A reader still blocked after this many seconds gets SIGALRM, whose default action ends the
// child.
constexpr unsigned kAlarmSeconds = 10;

// The smallest standard MIDI file: one track holding only its end.
const std::vector<uint8_t> kEmptySong = {'M', 'T', 'h', 'd', 0,   0, 0, 6, 0, 0, 0,    1,    0,
                                         96,  'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0};

// Each test gets a fresh folder named after the process id; a folder left behind with the same
// name is removed first.
class FifoReaders : public screentest::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        dir = fs::temp_directory_path() / ("gh_fifo_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Fifo(const std::string& name) {
        const fs::path p = dir / name;
        // A failed mkfifo is reported, but the path is still returned.
        EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0) << p;
        return p;
    }
    ATextBox::Params ViewParams() {
        ATextBox::Params p;
        p.width = 200;
        // One clip serves as both arrows and the thumb; the view measures its text through the
        // fixture's fixed renderer.
        p.up = p.down = p.thumb = &arrow;
        p.track = &track;
        p.renderer = &fake;
        return p;
    }
    static std::vector<std::string> Words(const AFileView& v) {
        std::vector<std::string> out;
        // Only non-empty words count, in line order, so the expected messages compare as plain
        // word lists.
        for (const auto& l : v.text->Lines())
            for (const auto& w : l->words)
                if (!w->text.empty()) out.push_back(w->text);
        return out;
    }

    fs::path dir;
    texttest::FixedRenderer fake;
    OClip arrow, track;
};

// 0 when the reader came back with its missing-file result; the signal number when it was killed.
int RunInChild(const std::function<bool()>& reader) {
    // Buffered output is flushed before the fork, so the child cannot write the parent's pending
    // output a second time.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(kAlarmSeconds);
        ::_exit(reader() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A killed child gives 128 plus its signal, so an alarm shows as 128 + SIGALRM; a reader's
    // false gives 1, and any other end gives -1.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FifoReaders, EveryReaderTakesAFifoForAMissingFile) {
    cliptest::AddSolidFrames(arrow, 1, 16, 16);
    cliptest::AddSolidFrames(track, 1, 16, 200);
    // A regular song file for the SoundFont case, where only the font is a FIFO.
    const fs::path song = dir / "song.mid";
    {
        std::FILE* f = std::fopen(song.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(kEmptySong.data(), 1, kEmptySong.size(), f);
        std::fclose(f);
    }
    struct Case {
        const char* what;
        std::function<bool()> reader;
    };
    const std::vector<Case> cases = {
        {"clip file (shared and board pictures)",
         [&] {
             OClip clip;
             return !clip.LoadFromFile(Fifo("bg0.clp").c_str()) && clip.frames.empty() &&
                    clip.animations.empty();
         }},
        {"JPEG file",
         [&] {
             OBitmap b;
             b.Create(3, 2, 0x123456);
             // The bitmap is made 3×2 first, so a failed load must also leave its size as it was.
             return !LoadJpegFile(b, Fifo("p.jpg").string()) && b.Width() == 3 && b.Height() == 2;
         }},
        {"WAV effect",
         [&] {
             OSound sound;
             return !sound.LoadSound(0, Fifo("i0.wav").string()) && sound.sounds.empty();
         }},
        {"MIDI track", [&] { return !OMusic().AddTrack(0, Fifo("a.mid").string()); }},
        {"MIDI song opened by the sequencer",
         [&] {
             audio::Mixer mixer;
             // An empty SoundFont path; only the song is a FIFO here, and Open must fail.
             return !audio::MakeFluidSequencer(mixer, "")->Open(Fifo("b.mid").string());
         }},
        {"SoundFont (the song plays without it)",
         [&] {
             audio::Mixer mixer;
             // Here true is expected: a SoundFont that cannot be read still leaves a sequencer
             // that opens the regular song.
             return audio::MakeFluidSequencer(mixer, Fifo("gm.sf2").string())->Open(song.string());
         }},
        {"picture tags of the help (JPEG and clip)",
         [&] {
             // Both FIFOs exist before the text names them; the case expects pictures a and b to
             // be there anyway, each 10×10.
             Fifo("pj.jpg"), Fifo("pc.clp");
             AScrollText text(nullptr, 0, 0, 300, 100, {}, kAlignLeft, false, 0, &fake);
             text.dataFolder = dir;
             text.SetText("<add_jpeg_a_pj.jpg> <add_clip_b_pc.clp> x <pic_up_a> <pic_up_b>", kAlignLeft,
                          false);
             for (const char* name : {"a", "b"}) {
                 const auto it = text.Pictures().find(name);
                 if (it == text.Pictures().end() || it->second->Width() != 10 || it->second->Height() != 10)
                     return false;
             }
             return true;
         }},
        {"enciphered document (help.dat, vrel.cfg)",
         [&] {
             std::string out = "kept";
             OEngine owner(&window, 0, 0, 800, 600);
             // The view is built first, and its Fifo call creates help.dat, which
             // LoadEncryptedFile then reads; the failed load must leave out as "kept".
             AFileView view(&owner, ViewParams(), Fifo("help.dat").string(), kHelpTextKey);
             return !LoadEncryptedFile(dir / "help.dat", out, kHelpTextKey) && out == "kept" &&
                    Words(view) == std::vector<std::string>{"Invalid", "file"};
         }},
        {"plain file view",
         [&] {
             OEngine owner(&window, 0, 0, 800, 600);
             AFileView view(&owner, ViewParams(), Fifo("plain.txt").string(), std::nullopt);
             return Words(view) == std::vector<std::string>{"Invalid", "file", "name"};
         }},
        {"any file through the file service",
         [&] {
             // The buffer starts as {1}: a failed read must not change it, and neither a FIFO nor
             // the folder counts as a readable regular file.
             std::vector<uint8_t> bytes{1};
             const fs::path p = Fifo("any");
             return !platform::ReadRegularFile(p, 100, bytes) && bytes.size() == 1 &&
                    !platform::IsReadableRegularFile(p) && !platform::IsReadableRegularFile(dir);
         }},
    };
    // Cases run one after another, each in its own child; a case that hangs fails both checks, and
    // the first one names the wait.
    for (const Case& c : cases) {
        const int result = RunInChild(c.reader);
        EXPECT_NE(result, 128 + SIGALRM)
            << c.what << ": still waiting on the FIFO after " << kAlarmSeconds << " s";
        EXPECT_EQ(result, 0) << c.what;
    }
}

// The service itself: whole files, the size limit exactly, and a file that holds more.
TEST_F(FifoReaders, TheFileServiceReadsWholeRegularFilesUpToItsLimit) {
    const fs::path p = dir / "f.bin";
    // 200000 bytes of i·7 mod 256, so bytes out of place would not compare equal.
    std::vector<uint8_t> data(200000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    std::FILE* f = std::fopen(p.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
    std::vector<uint8_t> got;
    // A limit equal to the file size reads the whole file.
    ASSERT_TRUE(platform::ReadRegularFile(p, data.size(), got));
    EXPECT_EQ(got, data);
    got = {9};
    // One byte under the size fails and leaves got as {9}.
    EXPECT_FALSE(platform::ReadRegularFile(p, data.size() - 1, got));
    EXPECT_EQ(got, std::vector<uint8_t>{9});
    EXPECT_FALSE(platform::ReadRegularFile(dir / "missing", 10, got));
    EXPECT_TRUE(platform::IsReadableRegularFile(p));
}

}  // namespace
