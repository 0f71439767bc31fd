// Large pages for the heap: after settling, a heap of many small blocks is backed by them where the system
// has them, and nothing moves or changes for the program.
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/heap_pages.h"

namespace {

// kB of the heap backed by large pages, from the process's own memory map.
long HeapLargePagesKb() {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inHeap = false;
    long kb = 0;
    while (std::getline(smaps, line)) {
        // A mapping's line starts with its address range (lower-case hex), a field's with its name.
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && !std::isupper(line[0]))
            inHeap = line.find("[heap]") != std::string::npos;
        else if (inHeap && line.rfind("AnonHugePages:", 0) == 0)
            kb += std::stol(line.substr(14));
    }
    return kb;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
constexpr bool kOwnAllocator = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kOwnAllocator = false;
#endif

// The collapse of what is already there came with 6.1; THP may be switched off altogether. A sanitizer's
// allocator keeps its blocks outside the heap.
bool SystemCollapses() {
    if (kOwnAllocator) return false;
    std::ifstream thp("/sys/kernel/mm/transparent_hugepage/enabled");
    std::stringstream s;
    s << thp.rdbuf();
    if (s.str().empty() || s.str().find("[never]") != std::string::npos) return false;
    utsname u{};
    int major = 0, minor = 0;
    return uname(&u) == 0 && std::sscanf(u.release, "%d.%d", &major, &minor) == 2 &&
           (major > 6 || (major == 6 && minor >= 1));
}

TEST(HeapPages, AGrownHeapIsSettledOnLargePagesAndKeepsItsContents) {
    // Many small blocks, as a screen's clips are: 16 MB of them, each marked with its own index.
    std::vector<std::unique_ptr<int[]>> blocks;
    for (int i = 0; i < 16 << 20 >> 8; ++i) {
        blocks.emplace_back(new int[64]);
        for (int j = 0; j < 64; ++j) blocks.back()[j] = i ^ j;
    }
    // The pages move on a thread of their own while this one goes on writing.
    platform::SettleHeapPages();
    for (size_t i = 0; i < blocks.size(); ++i) blocks[i][0] = static_cast<int>(i) ^ 1000;
    const bool collapses = SystemCollapses();
    long kb = 0;
    for (int tries = 0; tries < 100 && collapses && (kb = HeapLargePagesKb()) < 8 << 10; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int wrong = 0;
    for (size_t i = 0; i < blocks.size(); ++i)
        for (int j = 0; j < 64; ++j) wrong += blocks[i][j] != (static_cast<int>(i) ^ (j ? j : 1000));
    EXPECT_EQ(wrong, 0);
    // Without growth since, a call does nothing; waiting for the move is what the benchmark asks for.
    platform::SettleHeapPages(true);
    if (!collapses) GTEST_SKIP() << "this system has no large pages to give";
    EXPECT_GE(kb, 8 << 10);
}

}  // namespace
