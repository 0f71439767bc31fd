/*
 * The calling thread's CPU time in seconds, or 0 when the clock cannot be read.
 */
#include <time.h>

#include "platform/thread_time.h"

namespace platform {

double ThreadCpuSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace platform
