#include "run/run_hold.h"

#include <chrono>

RunHold::Guard::Guard(RunHold& hold) : hold_(&hold) { ++hold.holds_; }

RunHold::Guard::Guard(Guard&& other) noexcept : hold_(other.hold_) { other.hold_ = nullptr; }

void RunHold::Guard::release()
{
    if (hold_ == nullptr)
        return;
    RunHold& hold = *hold_;
    hold_ = nullptr;
    // Under the lock, so that a row about to wait cannot miss the wake-up.
    std::lock_guard lock(hold.mutex_);
    if (--hold.holds_ == 0)
        hold.released_.notify_all();
}

void RunHold::waitWhileHeld(const std::atomic<bool>& stop)
{
    // A stop comes without a wake-up: the wait looks again now and then.
    constexpr auto kLookAgainEvery = std::chrono::milliseconds(10);
    std::unique_lock lock(mutex_);
    while (held() && !stop)
        released_.wait_for(lock, kLookAgainEvery);
}

bool HoldPass::tryPass()
{
    leave();
    // The row counts itself as writing before it looks at the hold, and a hold is taken before
    // still() looks at the rows writing: one of the two always sees the other.
    ++hold_.writing_;
    if (hold_.held()) {
        --hold_.writing_;
        return false;
    }
    passed_ = true;
    return true;
}

void HoldPass::leave()
{
    if (!passed_)
        return;
    passed_ = false;
    --hold_.writing_;
}
