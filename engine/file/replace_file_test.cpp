#include "engine/file/replace_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class LeftoverTemps : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("gh_replace_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        ASSERT_TRUE(fs::create_directories(dir_));
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A file in the folder, last written `age` ago.
    fs::path Put(const std::string& name, fs::file_time_type::duration age) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << "half a document";
        fs::last_write_time(p, fs::file_time_type::clock::now() - age);
        return p;
    }
    static std::string Hex(uint32_t pid) {
        char s[16];
        std::snprintf(s, sizeof s, "%08lx", static_cast<unsigned long>(pid));
        return s;
    }
    fs::path dir_;
};

// An id that never names a process here.
constexpr uint32_t kNoProcess = 0x3FFFFFFCu;

// The lowest id of a process that runs and is not this one (init on Linux); 0 when none is found.
uint32_t OtherRunningProcess() {
    for (uint32_t pid = 1; pid < (1u << 20); ++pid)
        if (pid != platform::CurrentProcessId() && platform::ProcessRunning(pid)) return pid;
    return 0;
}

TEST(ProcessIds, OwnRunsAndAnUnusedOneDoesNot) {
    EXPECT_TRUE(platform::ProcessRunning(platform::CurrentProcessId()));
    EXPECT_NE(OtherRunningProcess(), 0u);
    EXPECT_FALSE(platform::ProcessRunning(kNoProcess));
    EXPECT_FALSE(platform::ProcessRunning(0));
}

// Which temp files of a target a start clears: those of writers gone (once past the grace that covers
// another machine's save in progress), never a running writer's (short of a day, when its id is surely
// some other process's), and nothing that is not a temp file of this target.
TEST_F(LeftoverTemps, OnlyFilesOfWritersGoneAreRemoved) {
    const uint32_t other = OtherRunningProcess();
    ASSERT_NE(other, 0u);
    const std::string random = "0123456789ab";
    const std::string gone = Hex(kNoProcess) + random, running = Hex(other) + random,
                      self = Hex(platform::CurrentProcessId()) + random;
    const struct Case {
        std::string name;
        fs::file_time_type::duration age;
        bool removed;
    } cases[] = {
        {"vrel.dat." + gone + ".tmp", 2min, true},
        {"vrel.dat." + self + ".tmp", 2min, true},    // a dead namesake: this process saves nothing yet
        {"vrel.dat." + random + ".tmp", 2min, true},  // an older version's name: no writer to ask
        {"vrel.dat.FEDCBA987654.tmp", 2min, true},
        {"vrel.dat." + gone.substr(0, 19) + "c.tmp", 10s, false},  // may be another machine's, in progress
        {"vrel.dat.ba9876543210.tmp", 10s, false},
        {"vrel.dat." + running + ".tmp", 2h, false},
        {"vrel.dat." + running.substr(0, 19) + "d.tmp", 25h, true},
        {"vrel.dat.a.tmp", 2h, false},
        {"vrel.dat.0123456789abc.tmp", 2h, false},
        {"vrel.dat." + gone + "x.tmp", 2h, false},
        {"vrel.dat.bad", 2h, false},
        {"vrel.dat", 2h, false},
        {"other.dat." + gone + ".tmp", 2h, false},
        {"xvrel.dat." + gone + ".tmp", 2h, false},
    };
    for (const Case& c : cases) Put(c.name, c.age);
    // A folder and a link under a temp file's name are not files of a save.
    const std::string random2 = "00000000000f";
    fs::create_directory(dir_ / ("vrel.dat." + Hex(kNoProcess) + random2 + ".tmp"));
    std::error_code timeError;  // Windows sets no folder's time through this
    fs::last_write_time(dir_ / ("vrel.dat." + Hex(kNoProcess) + random2 + ".tmp"),
                        fs::file_time_type::clock::now() - 2h, timeError);
    std::error_code linkError;
    const fs::path link = dir_ / ("vrel.dat." + Hex(kNoProcess) + "00000000000e.tmp");
    fs::create_symlink(dir_ / "vrel.dat.bad", link, linkError);

    EXPECT_EQ(RemoveLeftoverTemps(dir_ / "vrel.dat"), 5);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(dir_ / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(dir_ / ("vrel.dat." + Hex(kNoProcess) + random2 + ".tmp")));
    if (!linkError) {
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    }
    EXPECT_EQ(RemoveLeftoverTemps(dir_ / "vrel.dat"), 0);
    EXPECT_EQ(RemoveLeftoverTemps(dir_ / "no" / "such" / "vrel.dat"), 0);
}

// Through a link the saves go to the linked file's folder, and so does the clearing.
TEST_F(LeftoverTemps, ThroughALinkTheLinkedFilesFolderIsCleared) {
    fs::create_directory(dir_ / "synced");
    std::ofstream(dir_ / "synced" / "real.dat") << "document";
    std::error_code ec;
    fs::create_symlink("synced/real.dat", dir_ / "vrel.dat", ec);
    if (ec) GTEST_SKIP() << "links need rights this system does not give";
    const std::string name = "real.dat." + Hex(kNoProcess) + "0123456789ab.tmp";
    Put("synced/" + name, 2min);
    Put(name, 2min);
    EXPECT_EQ(RemoveLeftoverTemps(dir_ / "vrel.dat"), 1);
    EXPECT_FALSE(fs::exists(dir_ / "synced" / name));
    EXPECT_TRUE(fs::exists(dir_ / name));
}

// The one temp name older versions' saves shared: a save leaves it alone, the sweep before the first save
// removes it whatever its age (read-only as a copied folder may have it), and a link there without what it
// names.
TEST_F(LeftoverTemps, TheSharedNameOfOlderVersionsGoesWhateverItsAge) {
    const fs::path legacy = Put("vrel.dat.tmp", 0s), outside = Put("outside", 0s);
    fs::permissions(legacy, fs::perms::owner_read);
    const uint8_t bytes[] = {1, 2, 3};
    ASSERT_TRUE(ReplaceFile(dir_ / "vrel.dat", bytes));
    EXPECT_TRUE(fs::exists(legacy));
    EXPECT_EQ(RemoveLeftoverTemps(dir_ / "vrel.dat"), 1);
    EXPECT_FALSE(fs::exists(fs::symlink_status(legacy)));
    std::error_code ec;
    fs::create_symlink(outside, legacy, ec);
    if (ec) return;  // links need rights some systems do not give
    EXPECT_EQ(RemoveLeftoverTemps(dir_ / "vrel.dat"), 1);
    EXPECT_FALSE(fs::exists(fs::symlink_status(legacy)));
    EXPECT_TRUE(fs::exists(outside));
}

// A failed replace says why, from the step that failed; a replace that works after names already taken
// says nothing.
TEST_F(LeftoverTemps, AFailedReplaceSaysWhy) {
    const uint8_t bytes[] = {1, 2, 3};
    std::error_code error;
    EXPECT_FALSE(ReplaceFile(dir_ / "no" / "such" / "x", bytes, error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    int n = 0;
    SetTempSuffixSource([&n] { return std::string(n++ == 0 ? ".a.tmp" : ".b.tmp"); });
    Put("x.a.tmp", 0s);
    const bool replaced = ReplaceFile(dir_ / "x", bytes, error);
    SetTempSuffixSource({});
    EXPECT_TRUE(replaced);
    EXPECT_FALSE(error) << error.message();
}

}  // namespace
