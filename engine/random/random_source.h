#pragma once
// Every random draw of the program goes through a RandomSource, always as Next() mod X, so tests can script
// the sequence and the order of draws stays visible.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // A value from 0 to the generator's largest (32767 for the game's congruential ones).
    virtual int Next() = 0;
    // Next() mod n; 0 when n <= 0 (no draw is taken then).
    int Draw(int n) { return n > 0 ? Next() % n : 0; }
};

// A linear congruential generator; a value is Bits bits of the state from bit Shift up (by default the 15-bit
// output of the classic rand()). Each parameter set in use stays because its sequence is pinned: the tests'
// and benches' deals are written against LcgRandomSource, the music thread's picks (and the Windows C
// library's rand()) are ClassicRandomSource, and the data builder's melodies and stone speckle are in the
// generated files.
template <uint32_t Multiplier, uint32_t Increment, int Shift = 16, int Bits = 15>
class CongruentialRandomSource final : public RandomSource {
    static_assert(Bits >= 1 && Bits <= 31 && Shift + Bits <= 32);

  public:
    explicit CongruentialRandomSource(uint32_t seed) : state_(seed) {}
    int Next() override {
        state_ = state_ * Multiplier + Increment;
        return static_cast<int>(state_ >> Shift & ((1u << Bits) - 1));
    }

  private:
    uint32_t state_;
};
// Many different but repeatable deals for tests, benches and fuzzers.
using LcgRandomSource = CongruentialRandomSource<1103515245u, 12345u>;
using ClassicRandomSource = CongruentialRandomSource<214013u, 2531011u>;

// The additive feedback generator of the GNU C library's rand(): values 0..2^31 - 1.
class AdditiveRandomSource final : public RandomSource {
  public:
    explicit AdditiveRandomSource(uint32_t seed);
    int Next() override;

  private:
    std::array<uint32_t, 31> state_{};
    size_t front_ = 3, rear_ = 0;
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
