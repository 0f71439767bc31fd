#include "engine/random/random_source.h"

#include "engine/random/main_random.h"

AdditiveRandomSource::AdditiveRandomSource(uint32_t seed) {
    // The C library's seeding: a multiplicative generator fills the table, then 310 values are dropped.
    // The seed is taken as a signed 32-bit value.
    int64_t word = static_cast<int32_t>(seed ? seed : 1);
    state_[0] = static_cast<uint32_t>(word);
    for (size_t i = 1; i < state_.size(); ++i) {
        const int64_t hi = word / 127773, lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        state_[i] = static_cast<uint32_t>(word);
    }
    for (size_t i = 0; i < state_.size() * 10; ++i) Next();
}

int AdditiveRandomSource::Next() {
    state_[front_] += state_[rear_];
    const int value = static_cast<int>(state_[front_] >> 1);
    front_ = (front_ + 1) % state_.size();
    rear_ = (rear_ + 1) % state_.size();
    return value;
}

int ScriptedRandomSource::Next() {
    ++draws_;
    if (values_.empty()) return 0;
    int v = values_[pos_ % values_.size()];
    ++pos_;
    return v;
}

namespace {

// Each build keeps the sequence its C library's rand() gave: the classic generator of the Windows runtime,
// the additive one elsewhere.
#if defined(_WIN32)
using LibraryRandomSource = ClassicRandomSource;
#else
using LibraryRandomSource = AdditiveRandomSource;
#endif

struct MainSequence {
    LibraryRandomSource source{1};
    bool seeded = false;
    uint32_t lastSeed = 0;
};

MainSequence& Main() {
    static MainSequence main;
    return main;
}

}  // namespace

RandomSource& MainRandom() {
    return Main().source;
}

void SeedMainRandom(uint32_t seed) {
    MainSequence& m = Main();
    if (m.seeded && seed == m.lastSeed) return;
    m.source = LibraryRandomSource(seed);
    m.seeded = true;
    m.lastSeed = seed;
}
