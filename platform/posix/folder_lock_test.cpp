// One holder per folder at a time, whichever process; the hold goes when its holder does, killed included.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/folder_lock.h"

namespace {

namespace fs = std::filesystem;
using State = platform::FolderLock::State;

struct Folders {
    fs::path root = fs::temp_directory_path() / ("gh_lock_" + std::to_string(::getpid()));
    Folders() { fs::create_directories(root / "a"), fs::create_directories(root / "b"); }
    ~Folders() {
        std::error_code ec;
        fs::permissions(root / "a", fs::perms::owner_all, ec);
        fs::remove_all(root, ec);
    }
};

TEST(FolderLock, OneHolderPerFolderAndEachFolderApart) {
    Folders f;
    {
        platform::FolderLock a(f.root / "a");
        ASSERT_EQ(a.state(), State::Held);
        EXPECT_EQ(platform::FolderLock(f.root / "a").state(), State::Busy);
        // The same folder by another name is the same folder.
        EXPECT_EQ(platform::FolderLock(f.root / "b" / ".." / "a").state(), State::Busy);
        EXPECT_EQ(platform::FolderLock(f.root / "b").state(), State::Held);
        // Nothing was written into it.
        EXPECT_TRUE(fs::is_empty(f.root / "a"));
    }
    EXPECT_EQ(platform::FolderLock(f.root / "a").state(), State::Held) << "not released when it went";
    EXPECT_EQ(platform::FolderLock(f.root / "missing").state(), State::Unavailable);
    EXPECT_EQ(platform::FolderLock(f.root / "a" / ".." / "missing" / "..").state(), State::Unavailable);
}

// A folder the player may not write is held all the same (the game plays on there without saving).
TEST(FolderLock, AFolderThatCannotBeWrittenIsHeld) {
    Folders f;
    fs::permissions(f.root / "a", fs::perms::owner_read | fs::perms::owner_exec);
    platform::FolderLock a(f.root / "a");
    EXPECT_EQ(a.state(), State::Held);
    EXPECT_EQ(platform::FolderLock(f.root / "a").state(), State::Busy);
}

// Another process's hold, kept from the program it started (a browser outlives the game); then the holder is
// killed.
TEST(FolderLock, AKilledHolderLeavesTheFolderFreeAndItsChildrenNeverHeldIt) {
    Folders f;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::close(ready[0]);
        platform::FolderLock a(f.root / "a");
        if (a.state() != State::Held) ::_exit(1);
        // Its write end closes when the child has started its program.
        int started[2];
        if (::pipe2(started, O_CLOEXEC) != 0) ::_exit(1);
        const pid_t child = ::fork();
        if (child == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0), ::dup2(null, 1), ::dup2(null, 2);
            ::execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(started[1]);
        char byte;
        while (::read(started[0], &byte, 1) > 0) {
        }
        (void)!::write(ready[1], &child, sizeof child);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    pid_t child = 0;
    const bool held = ::read(ready[0], &child, sizeof child) == sizeof child;
    ::close(ready[0]);
    if (held) {
        EXPECT_EQ(platform::FolderLock(f.root / "a").state(), State::Busy);
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ASSERT_TRUE(held) << "the holder did not get the folder";
    EXPECT_EQ(platform::FolderLock(f.root / "a").state(), State::Held)
        << "the holder's child kept the folder";
    ::kill(child, SIGKILL);
}

}  // namespace
