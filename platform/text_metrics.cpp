// Font size rules shared by every text service.
#include <cstdlib>

#include "platform/text.h"

namespace platform {

int FontPixelHeight(int sizePt) {
    const long long n = static_cast<long long>(sizePt) * 96;
    const long long q = (std::llabs(n) + 36) / 72;
    return static_cast<int>(n < 0 ? -q : q);
}

}  // namespace platform
