#pragma once

// SIGINT, SIGTERM and SIGHUP while a command uses the line. The first asks for a stop: the
// handler only notes the signal, and the transfers look at it between their exchanges, so that
// the exchange in flight finishes, no further frame goes out, and the command says how far it got
// before it ends with 128 + the signal's number. A second ends the program at once, by that
// signal.

#include <signal.h>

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

private:
    sigset_t m_before;
};

} // namespace tandrel::cli
