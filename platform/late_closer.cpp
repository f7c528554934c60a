#ifndef _WIN32

#include "platform/late_closer.h"

#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <system_error>
#include <utility>

namespace {

// Closes that may wait on the disk at once; a virtual disk answers several sooner than one by one.
constexpr std::size_t kClosingThreads = 4;
// One hand-over per batch: where closing is quick, a hand-over per descriptor costs more than the close.
constexpr std::size_t kBatchSize = 32;
// Full batches waiting at most: a process may hold only so many descriptors open.
constexpr std::size_t kMostWaitingBatches = 2;
// A close this slow waited on the disk, unless its thread was only put aside for another.
// Once half the closes of a round were slow, later closes are handed to the threads;
// until then, closing where asked costs less than any hand-over.
constexpr std::chrono::microseconds kSlowClose{200};
constexpr int kClosesInRound = 32;
// How long a batch not yet full may wait for more.
constexpr std::chrono::milliseconds kLinger{20};

void CloseAll(const std::vector<int>& descriptors)
{
    for (const int descriptor : descriptors)
        ::close(descriptor);
}

}  // namespace

bool SlowCloses::note(std::chrono::nanoseconds took)
{
    const bool waited = took > kSlowClose && slow_.fetch_add(1, std::memory_order_relaxed) + 1 >= kClosesInRound / 2;
    // Two threads ending a round at once only make the next one a little longer.
    if (closes_.fetch_add(1, std::memory_order_relaxed) + 1 >= kClosesInRound) {
        closes_.store(0, std::memory_order_relaxed);
        slow_.store(0, std::memory_order_relaxed);
    }
    return waited;
}

LateCloser::~LateCloser()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        leaving_ = true;
    }
    ready_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
    CloseAll(filling_);  // left only when no thread could be started
}

void LateCloser::close(int descriptor)
{
    if (!deferring_.load(std::memory_order_relaxed)) {
        const auto start = std::chrono::steady_clock::now();
        ::close(descriptor);
        if (slowCloses_.note(std::chrono::steady_clock::now() - start))
            deferring_.store(true, std::memory_order_relaxed);
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        startThreads();
        if (!threads_.empty() && full_.size() < kMostWaitingBatches) {
            filling_.push_back(descriptor);
            if (filling_.size() == kBatchSize) {
                full_.push_back(std::exchange(filling_, {}));
                ready_.notify_one();
            } else if (filling_.size() == 1 && !lingering_) {
                ready_.notify_one();  // starts the wait of a batch that may stay short
            }
            return;
        }
    }
    ::close(descriptor);
}

void LateCloser::startThreads()
{
    try {
        while (threads_.size() < kClosingThreads)
            threads_.emplace_back([this] { closeBatches(); });
    } catch (const std::system_error&) {
        // Fewer threads, or none: then the caller closes.
    }
}

void LateCloser::closeBatches()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        std::vector<int> batch;
        if (!full_.empty()) {
            batch = std::move(full_.front());
            full_.pop_front();
        } else if (!filling_.empty() && (!lingering_ || leaving_)) {
            lingering_ = true;
            const bool filled = ready_.wait_for(lock, kLinger, [this] { return leaving_ || !full_.empty(); });
            lingering_ = false;
            if (filled && !leaving_)
                continue;
            batch = std::exchange(filling_, {});
        } else if (leaving_) {
            return;
        } else {
            ready_.wait(lock);
            continue;
        }
        lock.unlock();
        CloseAll(batch);
        lock.lock();
    }
}

#endif
