/*
 * Keeps rows worked on by several threads in list order wherever their output names could meet.
 * Entering rows links each to its neighbours in its family; named and finished then record
 * progress and move the turns on, waking rows blocked in the wait methods. One mutex guards all of
 * this state, and the stop flag, owned by the caller, ends every wait.
 */
#include "run/name_turns.h"

#include <chrono>

namespace {

// A stop comes without a wake-up: waits look at it this often.
constexpr auto kLookForStopEvery = std::chrono::milliseconds(10);

}  // namespace

NameTurns::NameTurns(std::size_t rows, Pass pass, const std::atomic<bool>& stop)
    : pass_(pass), stop_(stop), familyBefore_(rows, kNoRow), familyAfter_(rows, kNoRow), passed_(rows, false),
      passedWithFamily_(rows, false), named_(rows, false), finished_(rows, false)
{
}

void NameTurns::enter(std::size_t row, std::uint64_t family)
{
    std::lock_guard lock(mutex_);
    // The link is to the last row entered, which is why rows must enter in list order.
    const auto [last, added] = lastOfFamily_.try_emplace(family, row);
    if (added)
        return;
    familyBefore_[row] = last->second;
    familyAfter_[last->second] = row;
    last->second = row;
}

template <typename Ready>
bool NameTurns::waitUntil(std::unique_lock<std::mutex>& lock, Ready ready)
{
    // Counted under the lock, so the notifying methods can skip the wake-up when no row waits.
    ++waiting_;
    while (!stop_ && !ready())
        turns_.wait_for(lock, kLookForStopEvery);
    --waiting_;
    // A stop wins even if the condition has come true meanwhile.
    return !stop_;
}

bool NameTurns::waitForFamily(std::size_t row)
{
    std::unique_lock lock(mutex_);
    return waitUntil(lock, [&] { return familyBefore_[row] == kNoRow || passedWithFamily_[familyBefore_[row]]; });
}

bool NameTurns::waitForEveryRow(std::size_t row)
{
    std::unique_lock lock(mutex_);
    return waitUntil(lock, [&] { return everyRowNamedBefore_ >= row; });
}

void NameTurns::reserve(std::size_t row, const std::string& path)
{
    std::lock_guard lock(mutex_);
    // A later reservation of the same path replaces the earlier one.
    reserved_.insert_or_assign(path, row);
}

std::optional<std::size_t> NameTurns::reservedBy(const std::string& path)
{
    std::lock_guard lock(mutex_);
    const auto reserved = reserved_.find(path);
    return reserved == reserved_.end() ? std::nullopt : std::optional<std::size_t>(reserved->second);
}

bool NameTurns::waitUntilFinished(std::size_t row)
{
    std::unique_lock lock(mutex_);
    return waitUntil(lock, [&] { return finished_[row]; });
}

void NameTurns::named(std::size_t row)
{
    std::lock_guard lock(mutex_);
    named_[row] = true;
    const std::size_t before = everyRowNamedBefore_;
    // Rows may be named out of order: with 1 and 2 named first the count stays 0, and naming row 0
    // takes it to 3.
    while (everyRowNamedBefore_ < named_.size() && named_[everyRowNamedBefore_])
        ++everyRowNamedBefore_;
    if (pass_ == Pass::Named)
        pass(row);
    if (everyRowNamedBefore_ != before && waiting_ != 0)
        turns_.notify_all();
}

void NameTurns::finished(std::size_t row)
{
    std::lock_guard lock(mutex_);
    finished_[row] = true;
    if (pass_ == Pass::Finished)
        pass(row);
    else if (waiting_ != 0)
        turns_.notify_all();
}

// Under the lock. The family's turn moves on past every row that passed, in list order.
void NameTurns::pass(std::size_t row)
{
    passed_[row] = true;
    // An earlier row of the family is still open; its own pass will carry the turn over this one.
    if (familyBefore_[row] != kNoRow && !passedWithFamily_[familyBefore_[row]])
        return;
    // If rows 0, 1 and 2 share a family and 1 and 2 passed first, passing 0 marks all three here.
    for (std::size_t next = row; next != kNoRow && passed_[next]; next = familyAfter_[next])
        passedWithFamily_[next] = true;
    if (waiting_ != 0)
        turns_.notify_all();
}
