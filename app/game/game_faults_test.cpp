// The whole program when the state document cannot be written: a full disk and a folder that cannot be
// written into. The first save that fails is told once, the game goes on, the file keeps the last document
// written, and the next start brings that one back.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "app/game/game_flow_testing.h"

namespace {

namespace fs = std::filesystem;
using gameflow::GameFlow;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// No file of this process may grow past a few bytes: writes fail as on a full disk (EFBIG, no signal).
class FullDisk {
  public:
    FullDisk() {
        old_ = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &room_);
        const rlimit limit{64, room_.rlim_max};
        ok = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &room_);
        ::signal(SIGXFSZ, old_);
    }
    bool ok = false;

  private:
    rlimit room_{};
    sighandler_t old_ = SIG_DFL;
};

// The current folder cannot be written into: by permissions, and for root (whom they do not bind) by acting
// as an unprivileged user meanwhile.
class ReadOnlyFolder {
  public:
    ReadOnlyFolder() {
        fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        if (::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            asRoot_ = true;
            ok = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
        } else {
            ok = true;
        }
    }
    ~ReadOnlyFolder() {
        if (asRoot_) {
            [[maybe_unused]] const int u = ::seteuid(0), g = ::setegid(0);
        }
        fs::permissions(".", fs::perms::owner_all);
    }
    bool ok = false;

  private:
    bool asRoot_ = false;
};

class GameUnderFaults : public GameFlow, public ::testing::WithParamInterface<const char*> {};

TEST_P(GameUnderFaults, SavesFailTheGameGoesOnTheLastDocumentComesBack) {
    Start();
    gGame->Autosave = true;
    PlayMoves(2);
    Tick(200);
    ASSERT_TRUE(gGame->SaveSettings());
    const std::string before = ReadBytes("vrel.dat"), board = BoardText();
    {
        std::optional<FullDisk> disk;
        std::optional<ReadOnlyFolder> folder;
        const bool ok = std::string(GetParam()) == "FullDisk" ? disk.emplace().ok : folder.emplace().ok;
        ASSERT_TRUE(ok) << "the fault could not be set up";
        const size_t boxes = headless::MessageBoxes().size();
        EXPECT_FALSE(gGame->SaveSettings());  // as on clearing a score table
        EXPECT_FALSE(gGame->SaveOptions());   // as on confirming the options
        const int moves = gGame->MovesMade();
        PlayMoves(moves + 4);
        EXPECT_TRUE(gGame->MovesMade() >= moves + 4 || gGame->Board()->IsGameOver());
        EXPECT_EQ(Close(), 0);  // the shutdown's save fails too, told no more
        EXPECT_EQ(ReadBytes("vrel.dat"), before);
        ASSERT_EQ(headless::MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(
            headless::MessageBoxes().back().text,
            "Your options and scores could not be saved: " +
                std::make_error_code(std::string(GetParam()) == "FullDisk" ? std::errc::file_too_large
                                                                           : std::errc::permission_denied)
                    .message() +
                ".");
        // Saves write under a name of their own each time: no temp file of any of them is left.
        for (const fs::directory_entry& e : fs::directory_iterator("."))
            EXPECT_NE(e.path().extension(), ".tmp") << e.path() << " left behind";
    }
    Start();
    EXPECT_TRUE(gGame->Autosave);
    EXPECT_EQ(BoardText(), board);
}

INSTANTIATE_TEST_SUITE_P(Faults, GameUnderFaults, ::testing::Values("FullDisk", "ReadOnlyFolder"),
                         [](const auto& info) { return std::string(info.param); });

// A document that is a link into a folder that is gone: no save can land, and the player is told so once,
// at the first save of the start, and plays on.
TEST_F(GameFlow, ASaveThroughALinkIntoAMissingFolderIsToldOnce) {
    fs::create_symlink("gone/vrel.dat", "vrel.dat");
    const size_t boxes = headless::MessageBoxes().size();
    Start();
    ASSERT_EQ(headless::MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(headless::MessageBoxes().back().text,
              "Your options and scores could not be saved: " +
                  std::make_error_code(std::errc::no_such_file_or_directory).message() + ".");
    PlayMoves(2);
    EXPECT_GE(gGame->MovesMade(), 2);
    EXPECT_FALSE(gGame->SaveSettings());
    EXPECT_EQ(Close(), 0);
    EXPECT_EQ(headless::MessageBoxes().size(), boxes + 1);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("vrel.dat")));
    EXPECT_FALSE(fs::exists("gone"));
}

}  // namespace
