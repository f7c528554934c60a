#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

// Pauses a run while its front end asks whether to stop it. For as long as a hold is taken,
// no file starts and no file in flight takes its new content's place: no original is replaced
// and no result, backup or record line is written. The rows in flight wait at those points and,
// once the last hold goes, write as if nothing had happened, or write nothing if the run was
// stopped meanwhile. Holds are taken and let go from any thread and never wait.
class RunHold {
public:
    // Holds the run from its making until it is released or dies.
    class [[nodiscard]] Guard {
    public:
        explicit Guard(RunHold& hold);
        Guard(Guard&& other) noexcept;
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        Guard& operator=(Guard&&) = delete;
        ~Guard() { release(); }
        void release();

    private:
        RunHold* hold_;
    };

    Guard take() { return Guard(*this); }
    bool held() const { return holds_ != 0; }
    // Held, and no row let through before the hold is still writing: from now on nothing is
    // written until the last hold goes.
    bool still() const { return held() && writing_ == 0; }

    // Waits while the run is held; a stop ends the wait even while the hold is kept.
    void waitWhileHeld(const std::atomic<bool>& stop);

private:
    friend class HoldPass;

    std::atomic<unsigned> holds_ = 0;
    std::atomic<unsigned> writing_ = 0;  // rows let through and not yet done writing
    std::mutex mutex_;
    std::condition_variable released_;
};

// One row's way through the hold: a pass lets the row write until it asks for the next pass,
// asks a question or is done.
class HoldPass {
public:
    explicit HoldPass(RunHold& hold) : hold_(hold) {}
    HoldPass(const HoldPass&) = delete;
    HoldPass& operator=(const HoldPass&) = delete;
    ~HoldPass() { leave(); }

    // False while the run is held; the row then waits and tries again.
    bool tryPass();
    void leave();

private:
    RunHold& hold_;
    bool passed_ = false;
};
