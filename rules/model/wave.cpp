/*
 * Maps a style number to a distance formula over the pixel offsets dx and dy; only style 7 takes a
 * random draw.
 */
#include "rules/model/wave.h"

#include <cmath>
#include <cstdlib>

namespace rules {

double WaveDistance(int style, double dx, double dy, RandomSource& random) {
    switch (style) {
        case 0:
            return std::sqrt(dx * dx + dy * dy);
        case 1:
            return std::fabs(dx);
        case 2:
            return std::fabs(dy);
        case 3:
            return 0;
        case 4:
            return std::fabs(std::trunc(dx)) + (0.1 * dy) * (0.1 * dy);
        case 5:
            return std::fabs(std::trunc(dx)) + std::fabs(std::trunc(dy));
        case 6:
            // Integer division by three: dx = 7 gives 2, plus the truncated absolute dy.
            return static_cast<double>(std::abs(static_cast<long long>(dx)) / 3) + std::fabs(std::trunc(dy));
        case 7:
            return std::sqrt(dx * dx + dy * dy) + random.Draw(200);
        default:
            return 0;
    }
}

}  // namespace rules
