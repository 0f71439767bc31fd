#pragma once
#include <cstdint>

namespace platform {

// This process's id.
uint32_t CurrentProcessId();

// Whether a process of that id runs on this machine now (one of another user counts).
bool ProcessRunning(uint32_t pid);

}  // namespace platform
