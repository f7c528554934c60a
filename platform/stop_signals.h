#pragma once

// While one lives, the signals a user sends to end a program at once (SIGINT, SIGTERM and
// SIGHUP; on Windows Ctrl+C, Ctrl+Break and closing the console) call stop instead, so a run
// can end as its Stop button would end it: files in flight finished whole or dropped, and
// its statuses and record written. A second such signal ends the program at once. stop runs
// in a signal handler: it may only store to a lock-free atomic. One lives at a time.
class StopSignals {
public:
    using Stop = void (*)(void* context);
    StopSignals(Stop stop, void* context);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Whether a signal came while it lived.
    bool caught() const;
};
