#include "error_terminal.h"

#include <windows.h>

#include <cstdlib>

namespace tandrel::cli::error_terminal {

namespace {

HANDLE errorHandle()
{
    return GetStdHandle(STD_ERROR_HANDLE);
}

// The console's mode before virtual terminal processing was turned on: the mode is the console's,
// not the program's, so it is put back when the program ends.
DWORD g_modeBefore = 0;

void restoreMode()
{
    SetConsoleMode(errorHandle(), g_modeBefore);
}

} // namespace

bool isTerminal()
{
    // Only a console has a console mode; the NUL device, which _isatty takes for a terminal, has
    // none.
    DWORD mode = 0;
    return GetConsoleMode(errorHandle(), &mode) != 0;
}

int columns()
{
    CONSOLE_SCREEN_BUFFER_INFO information{};
    if (!GetConsoleScreenBufferInfo(errorHandle(), &information))
        return 0;
    // The visible window's, not the buffer's, which is often far wider.
    return information.srWindow.Right - information.srWindow.Left + 1;
}

bool takeEscapes()
{
    DWORD mode = 0;
    if (!GetConsoleMode(errorHandle(), &mode))
        return false;
    if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING)
        return true;
    if (!SetConsoleMode(errorHandle(), mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING))
        return false;
    g_modeBefore = mode;
    std::atexit(restoreMode);
    return true;
}

} // namespace tandrel::cli::error_terminal
