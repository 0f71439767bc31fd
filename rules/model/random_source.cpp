/*
 * Wraps std::rand in one process-wide instance and plays scripted value lists back in a loop.
 */
#include "rules/model/random_source.h"

#include <cstdlib>

namespace rules {

int StdRandomSource::Next() {
    return std::rand();
}

void StdRandomSource::SeedFromClock(uint32_t milliseconds) {
    // Skipping an equal seed keeps the running sequence going instead of restarting it.
    if (seeded_ && milliseconds == lastSeed_) return;
    std::srand(milliseconds);
    seeded_ = true;
    lastSeed_ = milliseconds;
}

StdRandomSource& StdRandomSource::Instance() {
    static StdRandomSource source;
    return source;
}

int ScriptedRandomSource::Next() {
    ++draws_;
    if (values_.empty()) return 0;
    int v = values_[pos_ % values_.size()];
    ++pos_;
    return v;
}

}  // namespace rules
