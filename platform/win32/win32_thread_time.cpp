/*
 * Reports the CPU time the calling thread has used, kernel and user together, in seconds; 0 when
 * the system refuses the query.
 */
#include <windows.h>

#include "platform/thread_time.h"

namespace platform {

double ThreadCpuSeconds() {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
    auto ticks = [](const FILETIME& f) {
        return (static_cast<unsigned long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime;
    };
    // FILETIME counts 100 ns.
    return static_cast<double>(ticks(kernel) + ticks(user)) * 1e-7;
}

}  // namespace platform
