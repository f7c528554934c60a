#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// The one lock a parallel run's workers and its reporting thread share, over the schedule of
// its rows and the reports in list order. Workers wait on one condition and the reporting
// thread on the other, so that neither wakes the other for nothing.
struct RowBoardLock {
    std::mutex mutex;
    std::condition_variable workers;   // rows identified, awaited rows done, answers, workers leaving
    std::condition_variable reporter;  // questions asked, the last row done, a stop, workers leaving
    // How often a waiting side looks again for what comes without a wake-up: a stop or the end
    // of a hold. It is also how long the reporting thread lets finished rows gather: a wake-up
    // for every small file would cost more than the file. Questions, a stop and the last row
    // wake it at once.
    std::chrono::milliseconds lookAgainEvery{10};
};

// Shows that the caller holds the board's lock, for the calls the schedule makes into the
// reports while it decides which row starts.
using BoardHeld = std::unique_lock<std::mutex>;
