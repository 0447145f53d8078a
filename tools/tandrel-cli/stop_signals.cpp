#include "stop_signals.h"

#include <array>
#include <csignal>

namespace tandrel::cli {

namespace {

constexpr std::array kStopSignals{SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalExitBase = 128;

volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void onStopSignal(int signal)
{
    if (g_stopSignal == 0) {
        g_stopSignal = signal;
        return;
    }
    // The second: the default action, which ends the program by this signal as soon as the
    // handler returns and the signal is no longer blocked.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
}

sigset_t stopSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kStopSignals)
        sigaddset(&set, signal);
    return set;
}

} // namespace

void catchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kStopSignals) {
        // A signal the caller ignores stays ignored: `nohup tandrel-cli ...` goes on after a
        // hang-up, and a command started in the background of a script ignores SIGINT.
        struct sigaction inherited {};
        if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

int stopSignal()
{
    return g_stopSignal;
}

int stoppedExitCode()
{
    return kSignalExitBase + g_stopSignal;
}

StopSignalsHeld::StopSignalsHeld()
{
    const sigset_t set = stopSignalSet();
    sigprocmask(SIG_BLOCK, &set, &m_before);
}

StopSignalsHeld::~StopSignalsHeld()
{
    sigprocmask(SIG_SETMASK, &m_before, nullptr);
}

} // namespace tandrel::cli
