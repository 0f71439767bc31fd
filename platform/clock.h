#pragma once
#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start; wraps at 2^32 (differences are taken as signed 32-bit).
uint32_t NowMs();

}  // namespace platform
