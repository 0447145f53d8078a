#include "stop_signals.h"

#include <windows.h>

#include <atomic>
#include <csignal>

// The console's stop events through SetConsoleCtrlHandler, whose handler runs on a thread of its
// own while the command goes on.

namespace tandrel::cli {

namespace {

constexpr int kSignalExitBase = 128;

std::atomic<int> g_stopSignal{0};

// Held while a file is put in place; a second event waits for it before it ends the program.
CRITICAL_SECTION& holdLock()
{
    static CRITICAL_SECTION* const lock = [] {
        static CRITICAL_SECTION section;
        InitializeCriticalSection(&section);
        return &section;
    }();
    return *lock;
}

int signalOf(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT: return SIGINT;
    case CTRL_BREAK_EVENT: return SIGBREAK;
    default: return SIGTERM; // the console closed, the user logged off, the system shuts down
    }
}

BOOL WINAPI onConsoleEvent(DWORD event)
{
    const int signal = signalOf(event);
    int none = 0;
    if (g_stopSignal.compare_exchange_strong(none, signal)) {
        // Ctrl+C and Ctrl+Break are handled, and the command stops after its exchange in flight.
        // After the other events the system ends the program once the handler returns, so the
        // handler waits for the command's own end (the system allows some seconds).
        if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
            return TRUE;
        Sleep(INFINITE);
    }
    // The second: at once, once no file is being put in place.
    EnterCriticalSection(&holdLock());
    ExitProcess(UINT(kSignalExitBase + signal));
}

} // namespace

void catchStopSignals()
{
    holdLock();
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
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
    EnterCriticalSection(&holdLock());
}

StopSignalsHeld::~StopSignalsHeld()
{
    LeaveCriticalSection(&holdLock());
}

} // namespace tandrel::cli
