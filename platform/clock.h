#pragma once
#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start; wraps at 2^32 (differences are taken as signed 32-bit).
uint32_t NowMs();

// Milliseconds of a clock that keeps running across program starts (time since the system started), for
// seeds that must differ between launches; NowMs reads almost the same at the same point of every run.
uint32_t SystemMs();

}  // namespace platform
