#pragma once

// SIGINT, SIGTERM and SIGHUP while a command uses the line. The first asks for a stop: the
// handler only notes the signal, and the transfers look at it between their exchanges, so that
// the exchange in flight finishes, no further frame goes out, and the command says how far it got
// before it ends with 128 + the signal's number. A second ends the program at once, by that
// signal. On Windows the console's events stand for the signals (stop_signals_windows.cpp):
// Ctrl+C for SIGINT, Ctrl+Break for SIGBREAK, the console closed or the session ended for SIGTERM.

#ifndef _WIN32
#include <signal.h>
#endif

namespace tandrel::cli {

// Installs the handlers of the three signals, except for one that is ignored already.
void catchStopSignals();

// The signal that asked for a stop, or 0.
int stopSignal();

// 128 + the number of the signal that asked for the stop: the exit status of a stopped command,
// as a shell reports a program ended by that signal.
int stoppedExitCode();

// While one lives, the three signals wait: a file being put in place is finished, and the
// temporary file beside it gone, before a second signal can end the program.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

#ifndef _WIN32
private:
    sigset_t m_before;
#endif
};

} // namespace tandrel::cli
