#pragma once
// What the pictures decoded from outside bytes may hold at once, for the whole program. A load charges each
// block of pixel or mask memory when it takes it; the block keeps its charge while it lives and gives it
// back when it is freed, so a hostile file is refused instead of taking the machine's memory.
//
// Only pictures made while a scope is open are charged: the loads of outside bytes open one (the clip
// reader, the JPEG decoder), and what is made outside them (screens, back buffers, text canvases) is not
// counted; a copy that shares a loaded picture's pixels adds nothing. Each charge is held under the name of
// the file whose load took it, so that a refusal can tell which file holds the most.
//
// A budget is used on one thread, the one that made it (the program's is made by its first user, the main
// thread), and it must outlive every charge taken from it: the program's lives until the process ends; any
// other must see its pictures freed first. Debug builds check both.
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <utility>

class PictureBudget {
    struct Holder {
        int64_t bytes = 0;
        int64_t users = 0;  // charges and scopes that name it
    };
    using Holders = std::map<std::string, Holder>;

  public:
    explicit PictureBudget(int64_t limit);
    ~PictureBudget();
    PictureBudget(const PictureBudget&) = delete;
    PictureBudget& operator=(const PictureBudget&) = delete;

    // The program's budget: a few times what the game's own pictures take. The README quotes it.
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
        Holders::iterator holder_{};
        int64_t bytes_ = 0;
    };

    // Releases what `into` held, then takes bytes into it, held under the current scope's file when the
    // scope is this budget's; false, with nothing taken, past the limit (counted in Refusals).
    bool Take(int64_t bytes, Charge& into) noexcept;

    int64_t InUse() const { return inUse_; }
    int64_t Limit() const { return limit_; }
    // The most held at once since the last call.
    int64_t TakePeak() noexcept;
    // How many takes were refused since the budget was made: a load that failed while this grew was
    // refused for the budget.
    int64_t Refusals() const { return refusals_; }
    // The file that holds the most of the budget now, and its bytes ("" for pictures charged outside any
    // file's load; 0 bytes when nothing is held).
    std::pair<std::string, int64_t> LargestHolder() const;
    // For a refusal: "the pictures' budget of 192 MB is spent; clp/bg0.clp holds the most of it (180.1 MB)".
    std::string SpentText() const;

    // While a scope lives, the pixel sections and masks made on its thread are charged to its budget (the
    // innermost scope's), under its file: the one given, or else the enclosing scope's when that is of the
    // same budget. Loads of outside bytes open one, so their decoder's pictures count as well.
    class Scope {
      public:
        explicit Scope(PictureBudget& budget);
        Scope(PictureBudget& budget, const std::string& file);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        static PictureBudget* Current();
        // When the budget refused a take since the scope opened, says so on standard error for the file
        // whose load failed (the budget spent, and the file that holds the most of it); true then.
        bool TellRefusal(const std::string& file) const;

      private:
        PictureBudget* previous_;
        Holders::iterator previousHolder_;
        PictureBudget& budget_;
        int64_t refusals_;
    };
    // The current scope's budget, or the program's without one.
    static PictureBudget& CurrentOrProgram();
    // Charges the current scope's budget, if any (true without one).
    static bool TakeInScope(int64_t bytes, Charge& into) noexcept;

  private:
    Holders::iterator Hold(Holders::iterator holder) noexcept;
    void Unhold(Holders::iterator holder) noexcept;
    // On the thread that made the budget; checked in debug builds.
    void CheckThread() const noexcept;

    int64_t limit_;
    int64_t inUse_ = 0;
    int64_t peak_ = 0;
    int64_t refusals_ = 0;
    int64_t charges_ = 0;
    Holders holders_;
    // "": what is charged outside any file's load; never erased.
    Holders::iterator unnamed_;
    std::thread::id owner_;

    struct Current {
        PictureBudget* budget = nullptr;
        Holders::iterator holder{};
    };
    static thread_local Current tCurrent_;
};
