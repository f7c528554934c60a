// POSIX behaviour: Windows closes its handles where it uses them.
#ifndef _WIN32

#include "platform/late_closer.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Pipes whose write ends are handed to the closer: a read end sees the end of input
// exactly when its write end was closed, whatever descriptor numbers were reused.
class Pipes {
public:
    explicit Pipes(int count)
    {
        for (int i = 0; i < count; ++i) {
            std::array<int, 2> ends{};
            if (pipe(ends.data()) != 0)
                ADD_FAILURE() << "no pipe";
            readEnds_.push_back(ends[0]);
            writeEnds_.push_back(ends[1]);
        }
    }
    ~Pipes()
    {
        for (const int end : readEnds_)
            close(end);
    }
    const std::vector<int>& writeEnds() const { return writeEnds_; }

    int countClosed() const
    {
        int closed = 0;
        for (const int end : readEnds_) {
            pollfd ready{end, POLLIN, 0};
            char byte = 0;
            if (poll(&ready, 1, 0) == 1 && read(end, &byte, 1) == 0)
                ++closed;
        }
        return closed;
    }

    // Waits up to a few seconds for every write end to be closed.
    bool allClosedSoon() const
    {
        for (int wait = 0; wait < 500; ++wait) {
            if (countClosed() == static_cast<int>(readEnds_.size()))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    std::vector<int> readEnds_;
    std::vector<int> writeEnds_;
};

TEST(SlowCloses, OnlyClosesSlowOneAfterAnotherMeanTheDiskIsWaitedOn)
{
    const std::chrono::microseconds quick{40}, slow{600};
    struct Case {
        const char* name;
        std::function<bool(int)> isSlow;  // by the close's number, from 1
        int closes;
        int earliest, latest;  // where the first true may come; 0 for never
    };
    const std::vector<Case> cases = {
        {"every close quick", [](int) { return false; }, 2000, 0, 0},
        {"every close waits", [](int) { return true; }, 100, 16, 16},
        {"a thread put aside now and then", [](int n) { return n % 250 == 7; }, 5000, 0, 0},
        {"put aside often, but never half a round", [](int n) { return n % 32 < 15; }, 3200, 0, 0},
        {"quick, then every close waits", [](int n) { return n > 500; }, 1000, 516, 548},
    };
    for (const Case& test : cases) {
        SlowCloses closes;
        int first = 0;
        for (int n = 1; n <= test.closes && first == 0; ++n)
            if (closes.note(test.isSlow(n) ? slow : quick))
                first = n;
        if (test.earliest == 0) {
            EXPECT_EQ(first, 0) << test.name;
        } else {
            EXPECT_GE(first, test.earliest) << test.name;
            EXPECT_LE(first, test.latest) << test.name;
        }
    }
}

TEST(LateCloser, ClosesAtOnceWhileNoCloseWasSlow)
{
    Pipes pipes(5);
    LateCloser closer;
    for (std::size_t i = 0; i < pipes.writeEnds().size(); ++i) {
        closer.close(pipes.writeEnds()[i]);
        EXPECT_EQ(pipes.countClosed(), static_cast<int>(i + 1)) << "descriptor " << i;
    }
}

TEST(LateCloser, ClosesEveryDescriptorBeforeItIsGoneWhateverTheBatchesHeld)
{
    // Fewer than a batch, a few batches and a part, more than may wait at once.
    for (const int count : {1, 3, 40, 300}) {
        Pipes pipes(count);
        {
            LateCloser closer;
            closer.deferFromNowOn();
            for (const int end : pipes.writeEnds())
                closer.close(end);
        }
        EXPECT_EQ(pipes.countClosed(), count) << count << " descriptors";
    }
}

TEST(LateCloser, ABatchNotYetFullIsClosedWithoutMoreComing)
{
    // A window keeps its closer for as long as it is open: a short batch may not keep
    // a replaced file's blocks taken until then.
    Pipes pipes(3);
    LateCloser closer;
    closer.deferFromNowOn();
    for (const int end : pipes.writeEnds())
        closer.close(end);
    EXPECT_TRUE(pipes.allClosedSoon());

    Pipes later(2);  // and again after the closer's threads went idle
    for (const int end : later.writeEnds())
        closer.close(end);
    EXPECT_TRUE(later.allClosedSoon());
}

TEST(LateCloser, ClosesFromManyThreadsAtOnce)
{
    Pipes pipes(400);
    {
        LateCloser closer;
        closer.deferFromNowOn();
        std::vector<std::thread> savers;
        for (int part = 0; part < 4; ++part)
            savers.emplace_back([&, part] {
                for (std::size_t i = part; i < pipes.writeEnds().size(); i += 4)
                    closer.close(pipes.writeEnds()[i]);
            });
        for (std::thread& saver : savers)
            saver.join();
    }
    EXPECT_EQ(pipes.countClosed(), 400);
}

}  // namespace

#endif
