#include "engine/graphics/picture_budget.h"

#include <utility>

namespace {
thread_local PictureBudget* tCurrent = nullptr;
}  // namespace

PictureBudget& PictureBudget::Program() {
    static PictureBudget budget(kProgramLimit);
    return budget;
}

PictureBudget::Charge::Charge(Charge&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

PictureBudget::Charge& PictureBudget::Charge::operator=(Charge&& other) noexcept {
    if (this != &other) {
        Release();
        budget_ = std::exchange(other.budget_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

void PictureBudget::Charge::Release() noexcept {
    if (budget_) budget_->inUse_ -= bytes_;
    budget_ = nullptr;
    bytes_ = 0;
}

bool PictureBudget::Take(int64_t bytes, Charge& into) noexcept {
    into.Release();
    if (bytes < 0 || bytes > limit_ - inUse_) return false;
    inUse_ += bytes;
    if (inUse_ > peak_) peak_ = inUse_;
    into.budget_ = this;
    into.bytes_ = bytes;
    return true;
}

int64_t PictureBudget::TakePeak() noexcept {
    return std::exchange(peak_, inUse_);
}

PictureBudget::Scope::Scope(PictureBudget& budget) : previous_(std::exchange(tCurrent, &budget)) {}

PictureBudget::Scope::~Scope() {
    tCurrent = previous_;
}

PictureBudget* PictureBudget::Scope::Current() {
    return tCurrent;
}

PictureBudget& PictureBudget::CurrentOrProgram() {
    return tCurrent ? *tCurrent : Program();
}

bool PictureBudget::TakeInScope(int64_t bytes, Charge& into) noexcept {
    if (!tCurrent) {
        into.Release();
        return true;
    }
    return tCurrent->Take(bytes, into);
}
