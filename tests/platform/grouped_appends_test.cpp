#include "platform/grouped_appends.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// A slow write, so that appends from other threads pile up behind it.
struct SlowWrites {
    std::mutex mutex;
    std::string written;
    std::vector<std::string> batches;
    std::atomic<int> failNext{0};
    IoStatus write(std::string_view bytes)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::lock_guard lock(mutex);
        if (failNext > 0) {
            --failNext;
            return IoStatus::Failed("disk full");
        }
        written += bytes;
        batches.emplace_back(bytes);
        return {};
    }
    bool holds(const std::string& line)
    {
        const std::lock_guard lock(mutex);
        return written.find(line) != std::string::npos;
    }
};

TEST(GroupedAppends, EveryAppendIsWrittenBeforeItReturnsAndThoseThatWaitShareAWrite)
{
    for (const int threads : {1, 2, 16}) {
        SlowWrites writes;
        GroupedAppends appends([&](std::string_view bytes) { return writes.write(bytes); });
        std::atomic<int> late{0};
        std::vector<std::thread> workers;
        constexpr int kEach = 20;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                for (int i = 0; i < kEach; ++i) {
                    const std::string line = "<" + std::to_string(t) + ":" + std::to_string(i) + ">\n";
                    EXPECT_TRUE(appends.append(line));
                    if (!writes.holds(line))
                        ++late;
                }
            });
        for (std::thread& worker : workers)
            worker.join();
        EXPECT_EQ(late, 0) << threads;
        EXPECT_EQ(writes.written.size(), [&] {
            std::size_t size = 0;
            for (int t = 0; t < threads; ++t)
                for (int i = 0; i < kEach; ++i)
                    size += ("<" + std::to_string(t) + ":" + std::to_string(i) + ">\n").size();
            return size;
        }()) << "each line once";
        for (int t = 0; t < threads; ++t)
            for (int i = 0; i < kEach; ++i)
                EXPECT_TRUE(writes.holds("<" + std::to_string(t) + ":" + std::to_string(i) + ">\n"));
        if (threads == 1) {
            EXPECT_EQ(writes.batches.size(), std::size_t(kEach)) << "alone, an append waits for nobody";
        }
        if (threads == 16) {
            EXPECT_LT(writes.batches.size(), std::size_t(threads * kEach) / 2) << "appends that waited went together";
        }
    }
}

TEST(GroupedAppends, AFailedWriteFailsTheAppendsItHeldAndNoOthers)
{
    SlowWrites writes;
    GroupedAppends appends([&](std::string_view bytes) { return writes.write(bytes); });
    writes.failNext = 1;
    const IoStatus first = appends.append("first\n");
    EXPECT_FALSE(first);
    EXPECT_EQ(first.reason, "disk full");
    EXPECT_TRUE(appends.append("second\n"));
    EXPECT_EQ(writes.written, "second\n") << "a failed batch is not written again";

    // Appends waiting behind a write that fails share its answer.
    std::atomic<int> failed{0};
    std::vector<std::thread> workers;
    writes.failNext = 100;
    for (int t = 0; t < 8; ++t)
        workers.emplace_back([&] {
            if (!appends.append("lost\n"))
                ++failed;
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(failed, 8);
    EXPECT_EQ(writes.written, "second\n");
}

}  // namespace
