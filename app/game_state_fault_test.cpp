// Faults around the state document, injected into forked children that run the real load and save: the
// process killed at random points while it saves, a disk that is full, a folder that cannot be written even
// by an administrator. POSIX only (fork, signals, resource limits, user ids).
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/app_globals.h"
#include "app/app_testing.h"
#include "app/game_state.h"
#include "engine/cipher/enciphered_file.h"
#include "engine/cipher/keys.h"
#include "platform/headless/headless.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 300;
// The kills fall within this many times the span from fork to the first finished save.
constexpr int kKillSpans = 3;
// One kill in this many waits for a save's temp file to appear instead: on a loaded machine the random
// delays alone can land too few kills inside the write.
constexpr int kEveryScratchKill = 4;
constexpr int kTablesPerKind = 3, kKindsOfTable = 4;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The score table every document carries: three records for each of the twelve tables, and one whose score
// is the document's number.
std::string TableText(int seq) {
    TScoresTable t;
    for (int kind = 0; kind < kKindsOfTable; ++kind)
        for (int level = 0; level < kTablesPerKind; ++level)
            for (int r = 0; r < 3; ++r)
                t.AddRecord("2024-01-0" + std::to_string(r + 1) + "\tPlayer" + std::to_string(r) + "\t" +
                            TScoresTable::TableIdOf(kind, level) + "\t" +
                            std::to_string(100 * kind + 10 * r));
    t.AddRecord("2024-02-02\tLatest\t0\t" + std::to_string(seq));
    std::string text;
    t.SaveToText(text);
    return text;
}

// A saved board whose size changes from one document to the next (1 to 17 KiB), so that a file cut short
// or mixed from two writes could not pass for either.
std::string BoardText(int seq) {
    return "xgame = {\n\tmoves=" + std::to_string(seq) + "\n\tpad=\"" +
           std::string(1024 + (seq % 5) * 4096, 'p') + "\"\n}\n";
}

// Document number seq, as the game screen would hold it.
void Fill(TGameState& s, int seq) {
    s.Autosave = true;  // the score is kept only then
    s.Score = seq;
    s.Level = seq % 3;
    s.GameKind = seq % 4;
    s.PlayerName = "Saver" + std::to_string(seq);
    s.Scores.Clear();
    s.Scores.LoadFromText(TableText(seq));
}

// Everything that tells document seq apart, checked on a load.
void ExpectDocument(TGameState& s, int seq) {
    EXPECT_EQ(s.Score, seq);
    EXPECT_EQ(s.Level, seq % 3);
    EXPECT_EQ(s.GameKind, seq % 4);
    EXPECT_EQ(s.PlayerName, "Saver" + std::to_string(seq));
    std::string table;
    s.Scores.SaveToText(table);
    EXPECT_EQ(table, TableText(seq)) << "the score table of document " << seq;
    const std::string board = s.SavedGame();
    EXPECT_TRUE(board == BoardText(seq))
        << "the saved board of document " << seq << ": " << board.size() << " bytes";
}

// Whether the failed saves so far were told exactly once, with the system's reason for the first.
bool ToldOnce(std::errc reason) {
    const auto& boxes = headless::MessageBoxes();
    return boxes.size() == 1 &&
           boxes[0].text ==
               "Your options and scores could not be saved: " + std::make_error_code(reason).message() + ".";
}

// A temp file of a save left in the folder.
bool ScratchLeft() {
    for (const fs::directory_entry& e : fs::directory_iterator("."))
        if (e.path().extension() == ".tmp") return true;
    return false;
}

// Runs body in a child process and returns its wait status. The child leaves by _exit: no test teardown,
// no second report of the parent's results.
template <typename Body>
int InChild(Body body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

class StateFaults : public apptest::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        gMusicEnabled = 0;
        gNewGameNeeded = 0;
    }
    void WriteDocument(int seq) {
        TGameState s;
        Fill(s, seq);
        ASSERT_TRUE(s.WriteDocumentWithBoard(BoardText(seq)));
    }
    apptest::FakeAudio audio;
    apptest::AudioScope scope{&audio};
};

// The child: loads the document (left by the last one killed), then saves the following documents for ever,
// reporting each finished save.
[[noreturn]] void SaveForever(int reportFd) {
    TGameState s;
    s.LoadSettings(true);
    if (s.settingsInvalid || !s.lastSetAside.empty()) ::_exit(3);
    for (int seq = s.Score + 1;; ++seq) {
        Fill(s, seq);
        if (!s.WriteDocumentWithBoard(BoardText(seq))) ::_exit(2);
        if (::write(reportFd, &seq, sizeof seq) != sizeof seq) ::_exit(4);
    }
}

// A child running SaveForever; reports is the end its saves are read from. The id, or -1.
pid_t StartSaver(int& reports) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        SaveForever(fds[1]);
    }
    ::close(fds[1]);
    reports = fds[0];
    return pid;
}

// Microseconds from fork to the first save reported (the start of a child and one load and save): the
// scale of the kill delays, so that they land inside saves on a slow disk or under a sanitizer too.
long long FirstSaveSpanUs() {
    const auto t0 = std::chrono::steady_clock::now();
    int reports = -1;
    const pid_t pid = StartSaver(reports);
    if (pid < 0) return -1;
    int seq = 0;
    const bool got = ::read(reports, &seq, sizeof seq) == sizeof seq;
    const auto span = std::chrono::steady_clock::now() - t0;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(reports);
    return got ? std::chrono::duration_cast<std::chrono::microseconds>(span).count() : -1;
}

TEST_F(StateFaults, KilledWhileSavingTheDocumentAlwaysLoadsAsTheOldOrTheNew) {
    WriteDocument(0);
    const long long span = FirstSaveSpanUs();
    ASSERT_GT(span, 0) << "the saver did not save";
    WriteDocument(0);  // back to the start the counts below assume
    std::mt19937 random(12);
    std::uniform_int_distribution<long long> delayUs(0, kKillSpans * span);
    int last = 0, oldLoads = 0, newLoads = 0, midWrite = 0, saves = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int reports = -1;
        const pid_t pid = StartSaver(reports);
        ASSERT_GT(pid, 0);
        if (kill % kEveryScratchKill == kEveryScratchKill - 1) {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!ScratchLeft() && std::chrono::steady_clock::now() < giveUp) {
            }
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the saver stopped by itself with code " << WEXITSTATUS(status) << " after kill " << kill;
        int seq = 0, reported = last;
        while (::read(reports, &seq, sizeof seq) == sizeof seq) reported = seq;
        ::close(reports);
        saves += reported - last;
        // Each save writes a temp file of its own name; the one a kill left is cleared for the next count.
        bool scratch = false;
        for (const fs::directory_entry& e : fs::directory_iterator("."))
            if (e.path().extension() == ".tmp") scratch = fs::remove(e.path()) || scratch;
        if (scratch) ++midWrite;

        TGameState s;
        s.LoadSettings(true);
        ASSERT_FALSE(s.settingsInvalid) << "kill " << kill << " left a document that does not load";
        ASSERT_TRUE(s.lastSetAside.empty());
        // The last reported save, or the one after it when the kill came between its rename and its report.
        ASSERT_TRUE(s.Score == reported || s.Score == reported + 1)
            << "kill " << kill << ": loaded " << s.Score << ", last saved " << reported;
        ExpectDocument(s, s.Score);
        if (HasFailure()) return;
        if (s.Score == reported) {
            ++oldLoads;
        } else {
            ++newLoads;
            ++saves;
        }
        last = s.Score;
    }
    std::printf(
        "kills: %d within %lld us of the start, saves finished: %d, killed with the scratch file "
        "written: %d; loaded the last finished document: %d, the one being renamed: %d, defaults or "
        "damaged: 0\n",
        kKills, kKillSpans * span, saves, midWrite, oldLoads, newLoads);
    RecordProperty("kills", kKills);
    RecordProperty("killed_mid_write", midWrite);
    // Some kills must land between the scratch file's creation and its rename, or the test proves little.
    // (Enciphering takes most of a save, more so under a sanitizer, so most kills land before the file.)
    EXPECT_GT(midWrite, kKills / 20);
    EXPECT_GT(saves, 0);
}

TEST_F(StateFaults, AFullDiskLeavesTheOldFileAndTheStateInMemory) {
    WriteDocument(7);
    const std::string before = ReadBytes("vrel.dat");
    const int status = InChild([&before] {
        TGameState s;
        s.LoadSettings(true);
        if (s.settingsInvalid) return 10;
        // No file may grow past a few bytes: every write fails as on a full disk (EFBIG, not a signal).
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit room{};
        if (::getrlimit(RLIMIT_FSIZE, &room) != 0) return 11;
        const rlimit limit{64, room.rlim_max};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 11;
        Fill(s, 8);
        headless::Reset();
        if (s.WriteDocumentWithBoard(BoardText(8))) return 12;
        if (s.SaveSettings()) return 13;  // the options dialog's save too
        if (ReadBytes("vrel.dat") != before || fs::exists("vrel.dat.tmp") || ScratchLeft()) return 14;
        if (!ToldOnce(std::errc::file_too_large)) return 18;
        // The game carries on with what it holds, and a later save, once there is room, writes it.
        if (s.Score != 8 || s.PlayerName != "Saver8") return 15;
        room.rlim_cur = room.rlim_max;
        if (::setrlimit(RLIMIT_FSIZE, &room) != 0) return 16;
        Fill(s, 9);
        return s.WriteDocumentWithBoard(BoardText(9)) ? 0 : 17;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's step that failed";
    TGameState s;
    s.LoadSettings(true);
    ExpectDocument(s, 9);
}

// The portable test with permissions cannot bind an administrator, who writes anywhere: here a child of an
// administrator's run gives its rights up for a user who may read the folder but not write into it.
TEST_F(StateFaults, AFolderThatCannotBeWrittenLeavesTheOldFileEvenForAnAdministrator) {
    if (::geteuid() != 0) GTEST_SKIP() << "not root: GameStateTest.AReadOnlyFolderLeavesTheOldFile covers it";
    WriteDocument(3);
    const std::string before = ReadBytes("vrel.dat");
    // Readable and enterable by others, writable by its owner only.
    fs::permissions(".", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    fs::permissions("vrel.dat", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    for (fs::path p = fs::current_path().parent_path(); p != p.root_path(); p = p.parent_path())
        if ((fs::status(p).permissions() & fs::perms::others_exec) == fs::perms::none)
            GTEST_SKIP() << p << " cannot be entered by others";
    const int status = InChild([] {
        constexpr uid_t kNobody = 65534;
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 10;
        TGameState s;
        s.LoadSettings(true);
        if (s.settingsInvalid) return 11;
        Fill(s, 4);
        headless::Reset();
        if (s.WriteDocumentWithBoard(BoardText(4))) return 12;
        if (s.SaveSettings()) return 13;
        if (!ToldOnce(std::errc::permission_denied)) return 15;
        return s.Score == 4 ? 0 : 14;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's step that failed";
    EXPECT_EQ(ReadBytes("vrel.dat"), before);
    EXPECT_FALSE(fs::exists("vrel.dat.tmp"));
    EXPECT_FALSE(ScratchLeft());
    TGameState s;
    s.LoadSettings(true);
    ExpectDocument(s, 3);
}

std::vector<fs::path> TempFiles() {
    std::vector<fs::path> found;
    for (const fs::directory_entry& e : fs::directory_iterator("."))
        if (e.path().extension() == ".tmp") found.push_back(e.path().filename());
    std::sort(found.begin(), found.end());
    return found;
}

std::string PidHex(pid_t pid) {
    char s[16];
    std::snprintf(s, sizeof s, "%08lx", static_cast<unsigned long>(pid));
    return s;
}

// Saves killed inside their write leave their temp files, each named with its writer's id; the next start
// clears them, but not the file in progress of a copy that still runs (however long its save takes).
TEST_F(StateFaults, TempFilesOfKilledSavesAreClearedAtTheNextStart) {
    constexpr int kKilled = 12;
    WriteDocument(0);
    std::vector<std::pair<fs::path, pid_t>> left;
    for (int kill = 0; kill < kKilled; ++kill) {
        const std::vector<fs::path> before = TempFiles();
        int reports = -1;
        const pid_t pid = StartSaver(reports);
        ASSERT_GT(pid, 0);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (TempFiles().size() == before.size() && std::chrono::steady_clock::now() < giveUp) {
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ::close(reports);
        for (const fs::path& p : TempFiles())
            if (!std::binary_search(before.begin(), before.end(), p)) left.emplace_back(p, pid);
    }
    ASSERT_GT(left.size(), 0u) << "no kill landed inside a write";
    const auto now = fs::file_time_type::clock::now();
    for (const auto& [file, writer] : left) {
        EXPECT_EQ(file.string().substr(0, 17), "vrel.dat." + PidHex(writer)) << file;
        EXPECT_EQ(file.string().size(), 17u + 12 + 4) << file;
        // Older than another machine's save could be.
        fs::last_write_time(file, now - std::chrono::minutes(2));
    }

    // A copy that runs, in the middle of a save that has taken hours.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t copy = ::fork();
    if (copy == 0) {
        ::alarm(60);  // gone even if the test is
        std::ofstream("vrel.dat." + PidHex(::getpid()) + "0123456789ab.tmp") << "half";
        const char c = 1;
        if (::write(ready[1], &c, 1) != 1) ::_exit(2);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    const fs::path inProgress = "vrel.dat." + PidHex(copy) + "0123456789ab.tmp";
    fs::last_write_time(inProgress, now - std::chrono::hours(2));

    TGameState s;
    s.LoadSettings(true);
    ExpectDocument(s, s.Score);
    EXPECT_TRUE(s.SaveSettings());
    for (const auto& entry : left) EXPECT_FALSE(fs::exists(entry.first)) << entry.first << " left behind";
    EXPECT_TRUE(fs::exists(inProgress)) << "a running copy's save was touched";
    ::kill(copy, SIGKILL);
    ::waitpid(copy, nullptr, 0);
    std::printf("kills: %d, temp files left by them: %zu, all cleared at the next start\n", kKilled,
                left.size());
}

// Two copies of the game in one folder, saving at once: every load in between finds a whole document of one
// of them, and neither copy's save fails for the other's (which one wins at the end is the last writer's).
TEST_F(StateFaults, TwoCopiesSavingAtOnceNeverPublishAHalfFile) {
    WriteDocument(1);
    constexpr int kSaves = 200;
    std::vector<pid_t> copies;
    for (int copy = 1; copy <= 2; ++copy) {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            TGameState s;
            s.LoadSettings(true);
            for (int n = 0; n < kSaves; ++n) {
                const int seq = 1000 * copy + n;
                Fill(s, seq);
                if (!s.WriteDocumentWithBoard(BoardText(seq))) ::_exit(2);
            }
            ::_exit(0);
        }
        copies.push_back(pid);
    }
    int loads = 0, broken = 0, running = 2;
    std::vector<int> status(copies.size(), 0);
    while (running > 0) {
        std::string plain;
        if (!LoadEncryptedFile("vrel.dat", plain, kStateDocumentKey)) ++broken;
        ++loads;
        for (size_t i = 0; i < copies.size(); ++i)
            if (copies[i] > 0 && ::waitpid(copies[i], &status[i], WNOHANG) == copies[i])
                copies[i] = 0, --running;
    }
    EXPECT_EQ(broken, 0) << "of " << loads << " loads";
    for (const int st : status) {
        ASSERT_TRUE(WIFEXITED(st));
        EXPECT_EQ(WEXITSTATUS(st), 0) << "a copy's save failed";
    }
    TGameState s;
    s.LoadSettings(true);
    EXPECT_TRUE(s.Score == 1000 + kSaves - 1 || s.Score == 2000 + kSaves - 1) << s.Score;
    for (const fs::directory_entry& e : fs::directory_iterator("."))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path() << " left behind";
}

// Odd things under the document's name. A link (to a synced folder, say) keeps getting the saves, in its
// target's folder; a FIFO neither blocks the start (the child would hang) nor is read: it is kept aside as
// damage and a regular file written.
TEST_F(StateFaults, ALinkedDocumentIsSavedThroughTheLinkAndAFifoIsKeptAside) {
    fs::create_directory("synced");
    WriteDocument(5);
    fs::rename("vrel.dat", "synced/real.dat");
    fs::create_symlink("synced/real.dat", "vrel.dat");
    {
        TGameState s;
        s.LoadSettings(true);
        ExpectDocument(s, 5);
        Fill(s, 6);
        ASSERT_TRUE(s.WriteDocumentWithBoard(BoardText(6)));
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("vrel.dat")));
    EXPECT_EQ(fs::read_symlink("vrel.dat"), "synced/real.dat");
    TGameState linked;
    linked.LoadSettings(true);
    ExpectDocument(linked, 6);
    for (const char* folder : {".", "synced"})
        for (const fs::directory_entry& e : fs::directory_iterator(folder))
            EXPECT_NE(e.path().extension(), ".tmp") << e.path() << " left behind";

    fs::remove("vrel.dat");
    ASSERT_EQ(::mkfifo("vrel.dat", 0600), 0);
    const int status = InChild([] {
        ::alarm(20);  // a load that waits on the FIFO ends here
        TGameState s;
        s.LoadSettings(true);
        if (!s.settingsInvalid || s.lastSetAside != "vrel.dat.bad") return 10;
        return s.SaveSettings() ? 0 : 11;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "the load did not return";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's step that failed";
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status("vrel.dat.bad")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("vrel.dat")));
}

}  // namespace
