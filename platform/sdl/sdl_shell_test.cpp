// Links open through xdg-open, the address one argument of its own; without xdg-open the player is told once
// in the run that links cannot open and what to install.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/shell.h"

namespace {

namespace fs = std::filesystem;

// For its lifetime, PATH names only a temporary directory unique to this process, so posix_spawnp
// finds only what a test puts there. The destructor restores the old value (an empty string if
// PATH was unset) and removes the directory without throwing.
struct PathOf {
    fs::path dir = fs::temp_directory_path() / ("gh_shell_" + std::to_string(::getpid()));
    std::string old = std::getenv("PATH") ? std::getenv("PATH") : "";
    PathOf() {
        fs::create_directories(dir);
        ::setenv("PATH", dir.c_str(), 1);
    }
    ~PathOf() {
        ::setenv("PATH", old.c_str(), 1);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// OpenUrl's once_flag lives for the whole process, so this message appears only if no earlier
// spawn failure in the run printed it. The second call adds nothing.
TEST(SdlShell, WithoutXdgOpenALinkFailsAndSaysSoOnce) {
    PathOf path;  // holds no xdg-open
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::OpenUrl("https://example.invalid/first"));
    EXPECT_FALSE(platform::OpenUrl("https://example.invalid/second"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "Cannot open https://example.invalid/first: xdg-open was not found. Install xdg-utils to open "
              "links.\n");
}

TEST(SdlShell, TheAddressReachesXdgOpenAsOneArgument) {
    PathOf path;
    const fs::path got = path.dir / "got";
    // The script writes to a .part file and then renames it, so the poll below never reads a
    // half-written result.
    std::ofstream(path.dir / "xdg-open")
        << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << got.string() << ".part\" && /bin/mv \""
        << got.string() << ".part\" \"" << got.string() << "\"\n";
    fs::permissions(path.dir / "xdg-open", fs::perms::owner_all);
    // If the URL went through a shell, $(touch x) would create x and the argument count would not
    // be 1.
    const std::string url = "https://example.invalid/r?a=1&b=$(touch x) 'c';d";
    testing::internal::CaptureStderr();
    EXPECT_TRUE(platform::OpenUrl(url));
    // The child runs asynchronously, so the test polls for up to 500 × 10 ms = 5 s.
    for (int i = 0; i < 500 && !fs::exists(got); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Read(got), "1|" + url);
    EXPECT_FALSE(fs::exists("x"));
    EXPECT_FALSE(platform::OpenUrl(""));
}

}  // namespace
