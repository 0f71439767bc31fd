#pragma once
// What the pictures decoded from outside bytes may hold at once, for the whole program. A load charges each
// block of pixel or mask memory when it takes it; the block keeps its charge while it lives and gives it
// back when it is freed, so a hostile file is refused instead of taking the machine's memory.
#include <cstdint>

class PictureBudget {
  public:
    explicit PictureBudget(int64_t limit) : limit_(limit) {}
    PictureBudget(const PictureBudget&) = delete;
    PictureBudget& operator=(const PictureBudget&) = delete;

    // The program's budget: a few times what the game's own pictures take.
    static PictureBudget& Program();
    static constexpr int64_t kProgramLimit = int64_t{192} << 20;

    // Bytes held against a budget, given back when it is released, replaced or destroyed.
    class Charge {
      public:
        Charge() = default;
        Charge(Charge&& other) noexcept;
        Charge& operator=(Charge&& other) noexcept;
        ~Charge() { Release(); }
        void Release() noexcept;
        int64_t Bytes() const { return bytes_; }

      private:
        friend class PictureBudget;
        PictureBudget* budget_ = nullptr;
        int64_t bytes_ = 0;
    };

    // Releases what `into` held, then takes bytes into it; false, with nothing taken, past the limit.
    bool Take(int64_t bytes, Charge& into) noexcept;

    int64_t InUse() const { return inUse_; }
    int64_t Limit() const { return limit_; }
    // The most held at once since the last call.
    int64_t TakePeak() noexcept;

    // While a scope lives, the pixel sections and masks made on its thread are charged to its budget (the
    // innermost scope's). Loads of outside bytes open one, so their decoder's pictures count as well.
    class Scope {
      public:
        explicit Scope(PictureBudget& budget);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        static PictureBudget* Current();

      private:
        PictureBudget* previous_;
    };
    // The current scope's budget, or the program's without one.
    static PictureBudget& CurrentOrProgram();
    // Charges the current scope's budget, if any (true without one).
    static bool TakeInScope(int64_t bytes, Charge& into) noexcept;

  private:
    int64_t limit_;
    int64_t inUse_ = 0;
    int64_t peak_ = 0;
};
