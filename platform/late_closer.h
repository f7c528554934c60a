#pragma once

#ifndef _WIN32

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// Tells closes that wait on the disk from closes made slow by their thread being put
// aside for another: the first come one after another, the others now and then on a
// busy machine. Safe to call from several threads.
class SlowCloses {
public:
    // Notes how long one close took; true once closes are seen to wait.
    bool note(std::chrono::nanoseconds took);

private:
    std::atomic<int> closes_ = 0;  // in the current round
    std::atomic<int> slow_ = 0;    // of those, the slow ones
};

// Closes descriptors, on threads of its own once closes were seen to wait. Closing the
// last descriptor of a file a save replaced frees the file's blocks, and where the disk
// is told of freed blocks at once (a mount with discard) that waits on the disk: then it
// waits beside the next saves instead of before them. The threads close a batch at a
// time; a batch not yet full is closed shortly after its first descriptor came, and
// every descriptor is closed by the time the closer is destroyed.
class LateCloser {
public:
    LateCloser() = default;
    LateCloser(const LateCloser&) = delete;
    LateCloser& operator=(const LateCloser&) = delete;
    ~LateCloser();

    // Takes the descriptor; closes it at once when the closer's threads are behind.
    void close(int descriptor);
    // Hands every later descriptor to the threads, as after slow closes.
    void deferFromNowOn() { deferring_ = true; }

private:
    void startThreads();
    void closeBatches();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<int> filling_;
    std::deque<std::vector<int>> full_;
    std::vector<std::thread> threads_;  // started on first use
    bool lingering_ = false;  // a thread waits for the filling batch to fill or grow old
    bool leaving_ = false;
    SlowCloses slowCloses_;
    std::atomic<bool> deferring_ = false;  // closes were slow
};

#endif
