#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/heap_pages.h"

// Older headers lack it; an older kernel refuses it and the hint alone remains (the kernel's own collector
// then moves the heap within a minute or so).
#if defined(__linux__) && !defined(MADV_COLLAPSE)
#define MADV_COLLAPSE 25
#endif

namespace platform {
namespace {

#if defined(__linux__) && defined(MADV_HUGEPAGE)
using Ranges = std::vector<std::pair<void*, size_t>>;

void Collapse(const Ranges& ranges) {
    for (const auto& [start, size] : ranges) madvise(start, size, MADV_COLLAPSE);
}
#endif

}  // namespace

void SettleHeapPages(bool wait) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only growth matters: a shrunk and regrown top is small beside what was settled before.
    static uintptr_t settledTo = 0;
    static std::atomic<bool> collapsing{false};
    const auto top = reinterpret_cast<uintptr_t>(sbrk(0));
    if (top == static_cast<uintptr_t>(-1) || top <= settledTo) return;
    // A collapse still under way takes the next growth in when it is done.
    if (!wait && collapsing.load()) return;
    settledTo = top;
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps) return;
    Ranges ranges;
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        if (!std::strstr(line, "[heap]")) continue;
        unsigned long lo = 0, hi = 0;
        if (std::sscanf(line, "%lx-%lx", &lo, &hi) != 2 || hi <= lo) continue;
        // The hint keeps later faults in this range on large pages; the collapse moves what is there now.
        madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_HUGEPAGE);
        ranges.emplace_back(reinterpret_cast<void*>(lo), hi - lo);
    }
    std::fclose(maps);
    if (ranges.empty()) return;
    if (wait) {
        Collapse(ranges);
        return;
    }
    // Copying several megabytes takes milliseconds (more when the system must first free a large page):
    // not on the thread that keeps the animations' time.
    collapsing = true;
    try {
        std::thread([ranges = std::move(ranges)] {
            Collapse(ranges);
            collapsing = false;
        }).detach();
    } catch (const std::system_error&) {
        collapsing = false;
    }
#else
    (void)wait;
#endif
}

}  // namespace platform
