#pragma once

namespace platform {

// Asks the system to back the heap with large pages where it offers them. Every screen visits all its clips
// on every tick; spread over small pages, that walk mostly waits for address translation. Does nothing unless
// the heap has grown since the last call, so it can be called on every idle wait. The pages move on a thread
// of their own unless wait is set.
void SettleHeapPages(bool wait = false);

}  // namespace platform
