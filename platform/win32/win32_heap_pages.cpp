#include "platform/heap_pages.h"

namespace platform {

// Large pages need a privilege a player's account does not have.
void SettleHeapPages(bool) {}

}  // namespace platform
