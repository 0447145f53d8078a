/*
 * Answers the questions about standard error with POSIX calls on its file descriptor, keeping no
 * state.
 */
#include "error_terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace tandrel::cli::error_terminal {

bool isTerminal()
{
    return ::isatty(STDERR_FILENO) != 0;
}

int columns()
{
    winsize size{};
    // A terminal without a set size also yields 0.
    return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

bool takeEscapes()
{
    return true;
}

} // namespace tandrel::cli::error_terminal
