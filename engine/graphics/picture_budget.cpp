/*
 * Counts the bytes of pictures against a limit, per budget and per named holder. Scopes set a
 * thread-local current budget and holder, and Take records the bytes it grants in a Charge, which
 * gives them back when it is released, reassigned or destroyed. Holders are map entries kept alive
 * by a user count, except the unnamed one, which is never erased. Refusals are counted so that a
 * scope can tell whether a take failed while it was open.
 */
#include "engine/graphics/picture_budget.h"

#include <cassert>
#include <cstdio>
#include <utility>

thread_local PictureBudget::Current PictureBudget::tCurrent_;

namespace {

std::string Megabytes(int64_t bytes) {
    char text[32];
    // Exact megabytes print whole, sizes under 128 KiB print as bytes, and anything else prints
    // with one decimal: 192 << 20 gives "192 MB", 100000 gives "100000 bytes", and 1572864 gives
    // "1.5 MB".
    if (bytes % (int64_t{1} << 20) == 0)
        std::snprintf(text, sizeof text, "%lld MB", static_cast<long long>(bytes >> 20));
    else if (bytes < int64_t{1} << 17)
        std::snprintf(text, sizeof text, "%lld bytes", static_cast<long long>(bytes));
    else
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1 << 20));
    return text;
}

}  // namespace

// The unnamed entry is made here, before any charge, so Take and the scopes always have a holder
// to fall back on.
PictureBudget::PictureBudget(int64_t limit)
    : limit_(limit), unnamed_(holders_.try_emplace("").first), owner_(std::this_thread::get_id()) {}

PictureBudget::~PictureBudget() {
    assert(charges_ == 0 && "a picture budget must outlive its charges");
    assert(tCurrent_.budget != this && "a picture budget must outlive its scopes");
}

// Never destroyed, so that it outlives every picture, also those that static objects hold at exit.
PictureBudget& PictureBudget::Program() {
    static PictureBudget* const budget = new PictureBudget(kProgramLimit);
    return *budget;
}

PictureBudget::Charge::Charge(Charge&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)),
      holder_(other.holder_),
      bytes_(std::exchange(other.bytes_, 0)) {}

PictureBudget::Charge& PictureBudget::Charge::operator=(Charge&& other) noexcept {
    if (this != &other) {
        Release();
        budget_ = std::exchange(other.budget_, nullptr);
        holder_ = other.holder_;
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

void PictureBudget::Charge::Release() noexcept {
    if (budget_) {
        budget_->CheckThread();
        budget_->inUse_ -= bytes_;
        holder_->second.bytes -= bytes_;
        budget_->Unhold(holder_);
        --budget_->charges_;
    }
    budget_ = nullptr;
    bytes_ = 0;
}

bool PictureBudget::Take(int64_t bytes, Charge& into) noexcept {
    into.Release();
    CheckThread();
    // Comparing against the room left, rather than inUse_ + bytes, keeps a huge request from
    // overflowing: with 190 MB of 192 MB in use, 3 MB is refused and counted, and negative sizes
    // are refused too.
    if (bytes < 0 || bytes > limit_ - inUse_) {
        ++refusals_;
        return false;
    }
    inUse_ += bytes;
    if (inUse_ > peak_) peak_ = inUse_;
    ++charges_;
    into.budget_ = this;
    // The scope's holder is used only when the innermost scope belongs to this budget; any other
    // take is held under the unnamed entry.
    into.holder_ = Hold(tCurrent_.budget == this ? tCurrent_.holder : unnamed_);
    into.holder_->second.bytes += bytes;
    into.bytes_ = bytes;
    return true;
}

int64_t PictureBudget::TakePeak() noexcept {
    // Returns the old peak and restarts it at what is held now, so the next call reports the
    // highest level since this one.
    return std::exchange(peak_, inUse_);
}

std::pair<std::string, int64_t> PictureBudget::LargestHolder() const {
    std::pair<std::string, int64_t> most{"", 0};
    // Strictly greater keeps the first name in map order on ties; when nothing is held, the result
    // stays "" with 0.
    for (const auto& [file, holder] : holders_)
        if (holder.bytes > most.second) most = {file, holder.bytes};
    return most;
}

std::string PictureBudget::SpentText() const {
    const auto [file, bytes] = LargestHolder();
    std::string text = "the pictures' budget of " + Megabytes(limit_) + " is spent; ";
    if (bytes == 0) return text + "no file holds any of it";
    return text +
           (file.empty() ? std::string("pictures made outside any file's load hold") : file + " holds") +
           " the most of it (" + Megabytes(bytes) + ")";
}

PictureBudget::Holders::iterator PictureBudget::Hold(Holders::iterator holder) noexcept {
    ++holder->second.users;
    return holder;
}

void PictureBudget::Unhold(Holders::iterator holder) noexcept {
    if (--holder->second.users == 0 && holder != unnamed_) holders_.erase(holder);
}

void PictureBudget::CheckThread() const noexcept {
    assert(std::this_thread::get_id() == owner_ && "a picture budget is used on the thread that made it");
}

PictureBudget::Scope::Scope(PictureBudget& budget)
    : previous_(tCurrent_.budget),
      previousHolder_(tCurrent_.holder),
      budget_(budget),
      refusals_(budget.refusals_) {
    budget.CheckThread();
    // The Hold here keeps the holder's entry alive until the destructor's Unhold, even after all
    // its charges are gone.
    tCurrent_ = {&budget, budget.Hold(previous_ == &budget ? previousHolder_ : budget.unnamed_)};
}

PictureBudget::Scope::Scope(PictureBudget& budget, const std::string& file)
    : previous_(tCurrent_.budget),
      previousHolder_(tCurrent_.holder),
      budget_(budget),
      refusals_(budget.refusals_) {
    budget.CheckThread();
    tCurrent_ = {&budget, budget.Hold(budget.holders_.try_emplace(file).first)};
}

bool PictureBudget::Scope::TellRefusal(const std::string& file) const {
    // Refusals only grow, so any difference from the count saved at opening means a take was
    // refused meanwhile.
    if (budget_.refusals_ == refusals_) return false;
    std::fprintf(stderr, "%s: refused: %s\n", file.c_str(), budget_.SpentText().c_str());
    return true;
}

PictureBudget::Scope::~Scope() {
    // Undoes the constructor's Hold and restores the enclosing scope's budget and holder, so
    // scopes have to close in reverse order.
    tCurrent_.budget->Unhold(tCurrent_.holder);
    tCurrent_ = {previous_, previousHolder_};
}

PictureBudget* PictureBudget::Scope::Current() {
    return tCurrent_.budget;
}

PictureBudget& PictureBudget::CurrentOrProgram() {
    return tCurrent_.budget ? *tCurrent_.budget : Program();
}

bool PictureBudget::TakeInScope(int64_t bytes, Charge& into) noexcept {
    if (!tCurrent_.budget) {
        into.Release();
        return true;
    }
    return tCurrent_.budget->Take(bytes, into);
}
