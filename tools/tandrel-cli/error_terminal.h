#pragma once

// Standard error as a terminal, for the progress bar: POSIX's terminals in
// error_terminal_posix.cpp, Windows' console in error_terminal_windows.cpp (free of Qt, so that
// its test runs under Wine).

namespace tandrel::cli::error_terminal {

// Whether standard error is a terminal (on Windows a console), not a file, a pipe or a device.
bool isTerminal();

// Its width in columns as it tells it, asked each time so that a resized window is followed; 0
// where it does not tell.
int columns();

// Whether it takes the ANSI escapes that clear a line. A POSIX terminal does; a Windows console
// does where it has virtual terminal processing (Windows 10 and later), which this turns on until
// the program ends.
bool takeEscapes();

} // namespace tandrel::cli::error_terminal
