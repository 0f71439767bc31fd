#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace rules {

// Every random draw of the board goes through one of these, always as Next() mod X, so tests can script the
// sequence and the order of draws stays visible.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // A value in 0..RAND_MAX, like std::rand.
    virtual int Next() = 0;
    // Next() mod n; 0 when n <= 0 (no draw is taken then).
    int Draw(int n) { return n > 0 ? Next() % n : 0; }
};

// The process-wide standard generator. Boards seed it from the clock when they are made; a second board made
// in the same millisecond keeps the running sequence instead of repeating the previous deal.
class StdRandomSource final : public RandomSource {
  public:
    int Next() override;
    void SeedFromClock(uint32_t milliseconds);
    static StdRandomSource& Instance();

  private:
    bool seeded_ = false;
    uint32_t lastSeed_ = 0;
};

// Plays back a fixed list, then repeats it; an empty list gives 0. Counts the draws taken.
class ScriptedRandomSource final : public RandomSource {
  public:
    ScriptedRandomSource() = default;
    explicit ScriptedRandomSource(std::vector<int> values) : values_(std::move(values)) {}
    int Next() override;
    void Push(int v) { values_.push_back(v); }
    // Plays back this list from its start.
    void Reset(std::vector<int> values) {
        values_ = std::move(values);
        pos_ = 0;
        draws_ = 0;
    }
    int draws() const { return draws_; }

  private:
    std::vector<int> values_;
    size_t pos_ = 0;
    int draws_ = 0;
};

// A small deterministic generator (an LCG with the 15-bit output of the classic rand) for tests and benches
// that want many different but repeatable deals.
class LcgRandomSource final : public RandomSource {
  public:
    explicit LcgRandomSource(uint32_t seed) : state_(seed) {}
    int Next() override {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ >> 16) & 0x7fff);
    }

  private:
    uint32_t state_;
};

}  // namespace rules
