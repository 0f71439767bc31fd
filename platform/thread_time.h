#pragma once

namespace platform {

// CPU time the calling thread has used, in seconds (user and system). Unlike the wall clock it does not run
// on while the thread waits for a core, so timings of short steps stay readable on a loaded machine.
double ThreadCpuSeconds();

}  // namespace platform
