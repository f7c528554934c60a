// Signals are POSIX's; the console events of Windows cannot be raised from a test.
#ifndef _WIN32

#include "platform/stop_signals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs body in a child process; answers how the child ended.
template <typename Body>
int InChild(Body body)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(StopSignals, TheFirstSignalStopsTheSecondEndsTheProgram)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const int status = InChild([signal] {
            static std::atomic<bool> stopped{false};
            StopSignals signals([](void*) { stopped.store(true); }, nullptr);
            if (signals.caught())
                return 10;
            raise(signal);
            if (!stopped.load() || !signals.caught())
                return 11;
            raise(signal);  // ends the child
            return 12;
        });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "signal " << signal << ", status " << status;
    }
}

TEST(StopSignals, OnceItIsGoneASignalDoesWhatItDidBefore)
{
    const int status = InChild([] {
        {
            StopSignals signals([](void*) {}, nullptr);
        }
        raise(SIGTERM);
        return 0;
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
}

}  // namespace

#endif
