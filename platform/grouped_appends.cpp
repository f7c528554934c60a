#include "platform/grouped_appends.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace {

// A small append is written in a few microseconds: waiting that long without sleeping
// spares the futex calls and the wake-up that sleeping costs both sides.
constexpr std::chrono::microseconds kSpinFor{30};

void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

}  // namespace

GroupedAppends::GroupedAppends(Write write) : write_(std::move(write)) {}

IoStatus GroupedAppends::append(std::string_view bytes)
{
    std::unique_lock lock(mutex_);
    pending_ += bytes;
    const std::uint64_t mine = ++queued_;
    while (done_ < mine) {
        if (writing_) {
            lock.unlock();
            const auto until = std::chrono::steady_clock::now() + kSpinFor;
            while (doneSeen_.load(std::memory_order_acquire) < mine && std::chrono::steady_clock::now() < until)
                Pause();
            lock.lock();
            if (done_ < mine && writing_) {
                ++sleepers_;
                written_.wait(lock);
                --sleepers_;
            }
            continue;
        }
        // This thread writes what waits, its own bytes among them; later appends wait for it
        // or write the next batch themselves.
        writing_ = true;
        std::string batch = std::exchange(pending_, std::move(spare_));
        pending_.clear();
        const std::uint64_t first = done_ + 1;
        const std::uint64_t last = queued_;
        lock.unlock();
        const IoStatus status = write_(batch);
        lock.lock();
        if (!status)
            failed_.push_back({first, last, status.reason});
        batch.clear();
        spare_ = std::move(batch);
        done_ = last;
        doneSeen_.store(last, std::memory_order_release);
        writing_ = false;
        if (sleepers_ != 0)
            written_.notify_all();
    }
    const auto failed = std::find_if(failed_.begin(), failed_.end(),
                                     [mine](const FailedBatch& batch) { return batch.first <= mine && mine <= batch.last; });
    return failed == failed_.end() ? IoStatus{} : IoStatus::Failed(failed->reason);
}
