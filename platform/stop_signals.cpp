#include "platform/stop_signals.h"

#include <atomic>
#include <cstddef>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <signal.h>
#endif

namespace {

// A signal handler reaches only state of the whole process: these are that state.
std::atomic<StopSignals::Stop> stopCall{nullptr};
std::atomic<void*> stopContext{nullptr};
std::atomic<int> signalsCaught{0};

// Answers whether the program should end at once: a second signal.
bool OnSignal()
{
    if (signalsCaught.fetch_add(1) > 0)
        return true;
    if (const StopSignals::Stop stop = stopCall.load())
        stop(stopContext.load());
    return false;
}

#ifdef _WIN32

BOOL WINAPI OnConsoleEvent(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    // FALSE hands the event on to the default handler, which ends the process.
    return OnSignal() ? FALSE : TRUE;
}

#else

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[std::size(kStopSignals)];

void OnStopSignal(int signal)
{
    if (!OnSignal())
        return;
    // The default action of the signal, as if this program had never caught it.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigaction(signal, &byDefault, nullptr);
    raise(signal);
}

#endif

}  // namespace

StopSignals::StopSignals(Stop stop, void* context)
{
    stopContext.store(context);
    stopCall.store(stop);
    signalsCaught.store(0);
#ifdef _WIN32
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(kStopSignals[i], &action, &previous[i]);
    }
#endif
}

StopSignals::~StopSignals()
{
#ifdef _WIN32
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
#else
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
        sigaction(kStopSignals[i], &previous[i], nullptr);
#endif
    stopCall.store(nullptr);
    stopContext.store(nullptr);
}

bool StopSignals::caught() const { return signalsCaught.load() > 0; }
